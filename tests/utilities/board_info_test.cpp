#include "utilities/board_info.h"

#include <gmock/gmock.h>

#include "engine/variables/variable_cache.h"
#include "platform/base/build_settings.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "tests/utilities/board_fakes.h"
#include "utilities/board_sensors.h"
#include "utilities/board_text.h"

namespace vorn::utilities {
namespace {

using test::FakeMonitor;
using test::FakeSetupServices;

const std::u16string kGrey(kGreyEscape);
const std::u16string kWhite(kWhiteEscape);
const std::u16string kRed(kRedEscape);

class BoardInfo : public test::FirmwareTest {
 protected:
  BoardInfo() {
    setup()[kSetupVariable] = Bytes(kSetupVariableSize, 0);
    setup()[kAerixVariable] = Bytes(kAerixFanRecordOffset + 8 * kAerixFanRecordSize, 0);
    setup()[kOcmrSettingsVariable] = Bytes(32, 0);
    firmware.Install(setup().table);
    firmware.Install(monitor().sensors);
    firmware.Install(clocks);
    // The firmware's identity, as the driver's build settings give it.
    BuildSettings& build = Global<BuildSettings>();
    build.board_model = u"ZELTA Q9-ULTRA";
    build.major_version = u"42";
    build.minor_version = u"07";
  }

  static FakeSetupServices& setup() { return FakeSetupServices::Current(); }
  static FakeMonitor& monitor() { return FakeMonitor::Current(); }

  static std::u16string Text(BoardInfoItem item, uint64_t* raw = nullptr) {
    std::u16string text = u"old";
    GetBoardInfoText(item, text, raw);
    return text;
  }

  static void SetFanLimit(unsigned fan, uint8_t step) {
    setup()[kAerixVariable][kAerixFanRecordOffset + fan * kAerixFanRecordSize] = step;
  }

  CpuMemoryInfoProtocol clocks{3625, 1003, 36250, 3200, 16384};
};

TEST_F(BoardInfo, SensorsComeFromTheirDriversInTheirUnits) {
  monitor().temperatures[0x975] = 465;
  monitor().temperatures[0x977] = -15;
  monitor().voltages[0x98D] = 12096;
  monitor().fans[0x979] = 1200;
  monitor().fans[0] = 77;  // The fifth header reads item 0.
  monitor().fans[0x985] = 640;
  DramVoltageProtocol dram{};
  dram.ReadMillivolts = [](uint64_t* millivolts) {
    *millivolts = 1350;
    return EFI_SUCCESS;
  };
  firmware.Install(dram);

  EXPECT_EQ(ReadBoardSensor(BoardSensor::kProcessorClock), 3625);
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kReferenceClock), 1003);
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kMemorySize), 16384);
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kProcessorTemperature), 46);
  EXPECT_EQ(static_cast<int64_t>(ReadBoardSensor(BoardSensor::kBoardTemperature)), -1);
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kRail12V), 12096);
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kMemoryVoltage), 1350);
  EXPECT_EQ(ReadBoardSensor(FanSensor(0)), 1200);
  EXPECT_EQ(ReadBoardSensor(FanSensor(4)), 77);
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kLastFan), 640);
  for (const uint8_t unused : {6, 9, 22, 200}) EXPECT_EQ(ReadBoardSensor(BoardSensor(unused)), 0);

  firmware.Remove<HwmSensorProtocol>();
  firmware.Remove<CpuMemoryInfoProtocol>();
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kRail12V), 0);
  EXPECT_EQ(ReadBoardSensor(BoardSensor::kProcessorClock), 0);
}

TEST_F(BoardInfo, RatiosDropOnlyTheTrailingZerosOfTheirFraction) {
  const std::pair<uint64_t, std::u16string_view> cases[] = {
      {36250, u"36.25x"}, {36000, u"36x"},  {1500, u"1.5x"},
      {1125, u"1.125x"},  {1050, u"1.05x"}, {1005, u"1.005x"},
  };
  for (const auto& [thousandths, text] : cases) {
    EXPECT_EQ(Narrow(FormatRatio(thousandths)), Narrow(text)) << thousandths;
  }
  EXPECT_EQ(Narrow(Text(BoardInfoItem::kProcessorRatio)), "36.25x");
  EXPECT_EQ(Narrow(Text(BoardInfoItem::kReferenceClock)), "100.3 MHz");
  EXPECT_EQ(Narrow(Text(BoardInfoItem::kMemorySummary)), "16384 MB (DDR4 3200MHz)");
}

TEST_F(BoardInfo, ValuesOutsideTheirSafeRangeAreRed) {
  struct Case {
    BoardInfoItem item;
    uint16_t sensor;
    bool temperature;
    int32_t value;
    std::u16string text;
  };
  const Case cases[] = {
      {BoardInfoItem::kRail12V, 0x98D, false, 13200, u"13.200 V"},
      {BoardInfoItem::kRail12V, 0x98D, false, 13201, kRed + u"13.201 V"},
      {BoardInfoItem::kRail12V, 0x98D, false, 10799, kRed + u"10.799 V"},
      {BoardInfoItem::kRail3V3, 0x989, false, 2970, u"2.970 V"},
      {BoardInfoItem::kRail5V, 0x98B, false, 5501, kRed + u"5.501 V"},
      {BoardInfoItem::kCoreVoltage, 0x987, false, 1630, u"1.630 V"},
      {BoardInfoItem::kCoreVoltage, 0x987, false, 1631, kRed + u"1.631 V"},
      {BoardInfoItem::kProcessorTemperature, 0x975, true, 849, u"84\u00B0C"},
      {BoardInfoItem::kProcessorTemperature, 0x975, true, 850, kRed + u"85\u00B0C"},
      {BoardInfoItem::kBoardTemperature, 0x977, true, 600, kRed + u"60\u00B0C"},
  };
  for (const Case& check : cases) {
    (check.temperature ? monitor().temperatures : monitor().voltages)[check.sensor] = check.value;
    EXPECT_EQ(Narrow(Text(check.item)), Narrow(check.text)) << check.value;
  }
  EXPECT_EQ(Narrow(Text(BoardInfoItem::kUnusedVoltage)), "0.000 V");
}

TEST_F(BoardInfo, AFanAtOrBelowItsLimitIsRedUnlessItHasNone) {
  uint64_t raw = 99;
  monitor().fans[0x979] = 300;
  EXPECT_EQ(Narrow(Text(BoardInfoItem::kFirstFan, &raw)), "300 RPM");  // Limit step 0: none.
  EXPECT_EQ(raw, 300);
  SetFanLimit(0, 2);
  EXPECT_EQ(Text(BoardInfoItem::kFirstFan), kRed + u"300 RPM");
  monitor().fans[0x979] = 301;
  EXPECT_EQ(Text(BoardInfoItem::kFirstFan), u"301 RPM");

  // The sixth header shares the first fan's limit; the last two have none.
  monitor().fans[0x981] = 250;
  monitor().fans[0x983] = 250;
  EXPECT_EQ(Text(BoardInfoItem(21)), kRed + u"250 RPM");
  EXPECT_EQ(Text(BoardInfoItem(22)), u"250 RPM");

  EXPECT_EQ(Text(BoardInfoItem(17), &raw), kGrey + u"N/A");
  EXPECT_EQ(raw, 0);
  EXPECT_EQ(Text(BoardInfoItem(20)), u"");
  EXPECT_EQ(Text(BoardInfoItem(24)), u"");
}

TEST_F(BoardInfo, TheTextStaysWhenTheSettingsAreMissing) {
  setup().values.erase({u"Aerix", kSetupGuid});
  EXPECT_EQ(Text(BoardInfoItem::kProcessorClock), u"old");
  firmware.Remove<SetupServicesProtocol>();
  EXPECT_EQ(Text(BoardInfoItem::kProcessorClock), u"old");
}

TEST_F(BoardInfo, ALongProcessorNameBreaksAtItsLastBlankBeforeColumn38) {
  EXPECT_EQ(Text(BoardInfoItem::kProcessorName), u" ");
  CpuNameProtocol names{};
  firmware.Install(names);
  const std::pair<const char*, const char*> cases[] = {
      {"ZELTA Q9 3800 Eight-Core Processor AB", "ZELTA Q9 3800 Eight-Core Processor AB"},
      {"ZELTA Q9 3800 Eight-Core Processor ABC", "ZELTA Q9 3800 Eight-Core Processor\nABC"},
      {"ZELTA Q9 3800 Eight-Core Processor with Graphics",
       "ZELTA Q9 3800 Eight-Core Processor\nwith Graphics"},
  };
  for (const auto& [name, shown] : cases) {
    Global<const char*>() = name;
    names.GetName = [] { return Global<const char*>(); };
    EXPECT_EQ(Narrow(Text(BoardInfoItem::kProcessorName)), shown);
  }
  EXPECT_EQ(Narrow(Text(BoardInfoItem::kModelAndVersion)), "ZELTA Q9-ULTRA    BIOS Ver. 4207");
}

TEST_F(BoardInfo, AMemorySlotShowsItsModuleOrWhyNot) {
  std::u16string text;
  GetDimmText(0, text);
  EXPECT_EQ(text, kGrey + u"DIMM_A1: " + kWhite);

  DimmInfoProtocol dimms{};
  dimms.GetDimmInfo = [](uint8_t slot, DimmInfo* info) {
    if (slot != 3) return EFI_NOT_FOUND;
    // A description of the full length has no terminator, and the text has room for all of it.
    std::ranges::fill(info->description, u'K');
    info->size_mb = 8192;
    info->speed_mhz = 3200;
    return EFI_SUCCESS;
  };
  firmware.Install(dimms);
  text.clear();
  GetDimmText(1, text);
  EXPECT_EQ(text, kGrey + u"DIMM_A2: " + kWhite + u"N/A");
  text.clear();
  GetDimmText(3, text);
  EXPECT_EQ(text, kGrey + u"DIMM_B2: " + kWhite + std::u16string(52, u'K') + u" 8192MB 3200MHz");

  text = u"kept";
  GetDimmText(3, text);
  EXPECT_EQ(text, u"kept");
}

TEST_F(BoardInfo, TheMemoryProfileChoiceDrivesTwoBytesAndNoticesChangesByHand) {
  Bytes& ocmr = setup()[kOcmrSettingsVariable];
  uint8_t& choice = setup()[kSetupVariable][setup_offset::kTuningChoice];
  choice = 1;
  const auto got = GetOcmrProfileChoice();
  ASSERT_OK(got);
  EXPECT_EQ(got->choice, 1);
  EXPECT_EQ(got->count, 4);

  EXPECT_OK(SetOcmrProfileChoice(1));
  EXPECT_FALSE(engine::Variables().defaults_loaded_flag);
  EXPECT_OK(SetOcmrProfileChoice(2));
  EXPECT_TRUE(engine::Variables().defaults_loaded_flag);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(ocmr[ocmr_offset::kProfileEnable], 0);
  EXPECT_EQ(ocmr[ocmr_offset::kProfileTiming], 1);
  EXPECT_OK(SetOcmrProfileChoice(0));
  EXPECT_EQ(ocmr[ocmr_offset::kProfileEnable], 1);
  EXPECT_EQ(ocmr[ocmr_offset::kProfileTiming], 0);

  SyncOcmrProfileChoice();
  EXPECT_EQ(choice, 0);
  ocmr[ocmr_offset::kProfileTiming] = 1;
  SyncOcmrProfileChoice();
  EXPECT_EQ(choice, kOcmrCustomChoice);
  SaveOcmrProfileBaseline();
  choice = 1;
  SyncOcmrProfileChoice();
  EXPECT_EQ(choice, 1);

  setup().values.erase({std::u16string(kOcmrSettingsVariable.name), kOcmrSettingsVariable.vendor});
  EXPECT_EQ(StatusOf(GetOcmrProfileChoice()), EFI_NOT_FOUND);
}

TEST_F(BoardInfo, TheFirstSyncOnlyTakesTheBytesAsTheyAre) {
  setup()[kOcmrSettingsVariable][ocmr_offset::kProfileEnable] = 1;
  setup()[kOcmrSettingsVariable][ocmr_offset::kProfileTiming] = 1;
  setup()[kSetupVariable][setup_offset::kTuningChoice] = 2;
  SyncOcmrProfileChoice();
  EXPECT_EQ(setup()[kSetupVariable][setup_offset::kTuningChoice], 2);
}

}  // namespace
}  // namespace vorn::utilities
