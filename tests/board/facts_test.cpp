// The board's processor, memory and monitor chip, as setup's fact pages read them.
#include <gmock/gmock.h>

#include "platform/base/text.h"
#include "tests/utilities/board_fakes.h"
#include "tests/utilities/disk_fakes.h"
#include "utilities/board_info.h"
#include "utilities/board_sensors.h"
#include "utilities/memory_readouts.h"
#include "utilities/processor_id.h"
#include "utilities/storage_list.h"

namespace vorn::board {

EFI_STATUS StartHardwareMonitor(EFI_HANDLE image);
EFI_STATUS StartProcessor(EFI_HANDLE image);

namespace {

using namespace utilities;
using test::FakeSetupServices;

class BoardFacts : public test::FirmwareTest {
 protected:
  // Both variables are given their full size, zero-filled, before the drivers start; the second
  // reaches through eight fan records. The checks are EXPECT_OK because gtest's fatal assertions
  // cannot be used in a constructor.
  BoardFacts() {
    FakeSetupServices& setup = FakeSetupServices::Current();
    setup[kSetupVariable] = Bytes(kSetupVariableSize, 0);
    setup[kAerixVariable] = Bytes(kAerixFanRecordOffset + 8 * kAerixFanRecordSize, 0);
    firmware.Install(setup.table);
    EXPECT_OK(StartHardwareMonitor(nullptr));
    EXPECT_OK(StartProcessor(nullptr));
  }

  // Narrows the text so that it can be compared with plain string literals.
  static std::string Text(BoardInfoItem item) {
    std::u16string text;
    GetBoardInfoText(item, text);
    return Narrow(text);
  }
};

// Samples each sensor repeatedly and checks two things: every value stays within its band, both
// ends included, and the value does move.
TEST_F(BoardFacts, TheMonitorValuesWanderAroundWhereTheyRest) {
  // Voltages are in thousandths of a volt, so 12036 to 12156 means 12.036 V to 12.156 V on the 12
  // V rail.
  const std::tuple<BoardSensor, uint64_t, uint64_t> bands[] = {
      {BoardSensor::kProcessorTemperature, 42, 51},
      {BoardSensor::kBoardTemperature, 32, 35},
      {BoardSensor::kCoreVoltage, 1332, 1356},
      {BoardSensor::kRail12V, 12036, 12156},
      {BoardSensor::kRail5V, 5010, 5070},
      {BoardSensor::kRail3V3, 3312, 3344},
      {FanSensor(0), 1155, 1205},
  };
  for (const auto& [sensor, low, high] : bands) {
    // The set keeps distinct values, so a sensor stuck at one value ends with a size of 1 and
    // fails even though that value lies inside the band.
    std::set<uint64_t> seen;
    for (int reading = 0; reading < 50; ++reading) {
      const uint64_t value = ReadBoardSensor(sensor);
      EXPECT_GE(value, low);
      EXPECT_LE(value, high);
      seen.insert(value);
    }
    EXPECT_GT(seen.size(), 1) << static_cast<int>(sensor);
  }
  EXPECT_EQ(ReadBoardSensor(FanSensor(2)), 0);  // An empty header.
}

TEST_F(BoardFacts, EveryMonitorLineHasAValue) {
  // "N/A" and a leading zero, as in "0.000 V", are both taken as a line without a reading. A line
  // that may properly start with 0 would not fit in this list.
  for (const auto item :
       {BoardInfoItem::kProcessorClock, BoardInfoItem::kReferenceClock,
        BoardInfoItem::kProcessorRatio, BoardInfoItem::kCoreVoltage,
        BoardInfoItem::kProcessorTemperature, BoardInfoItem::kBoardTemperature,
        BoardInfoItem::kMemoryClock, BoardInfoItem::kMemoryVoltage, BoardInfoItem::kRail3V3,
        BoardInfoItem::kRail5V, BoardInfoItem::kRail12V, BoardInfoItem::kFirstFan}) {
    const std::string text = Text(item);
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("N/A")));
    EXPECT_THAT(text, testing::Not(testing::StartsWith("0")));
  }
  EXPECT_EQ(Text(BoardInfoItem::kProcessorRatio), "36.25x");
  // The total is twice the 8192 MB that the module below reports.
  EXPECT_EQ(Text(BoardInfoItem::kMemorySummary), "16384 MB (DDR4 3200MHz)");
  EXPECT_EQ(Text(BoardInfoItem::kMemoryVoltage), "1.350 V");
  EXPECT_EQ(GetCpuGeneration(), 2);

  std::u16string slot;
  // Slot numbers count from 0 here, and number 1 carries the label DIMM_A2. The escape sequence is
  // part of the returned text, so a change of colour breaks this match too.
  GetDimmText(1, slot);
  EXPECT_THAT(Narrow(slot),
              testing::EndsWith("DIMM_A2: \x1B[;45;mKestrel KD4 3200 C16 8192MB 3200MHz"));
}

TEST_F(BoardFacts, MemoryTimingsAndRailsComeFromTheBoardsRegisters) {
  // Checks that the item is known before it asks for its text. The check is an EXPECT because
  // gtest's fatal assertions need a function that returns void, and this one returns the text.
  const auto readout = [](uint16_t item, ReadoutType type) {
    ReadoutKind kind{};
    EXPECT_TRUE(IsBoardMonitorItem(item, &kind));
    std::u16string text;
    GetBoardMonitorItemText(item, type, text);
    return Narrow(text);
  };
  // Timings are right-aligned in five characters, so 16 gets three spaces and 560 gets two.
  // Voltages have no padding and no space before the unit.
  EXPECT_EQ(readout(0x800, ReadoutType::kChannelA), "   16");  // CAS latency.
  EXPECT_EQ(readout(0x806, ReadoutType::kChannelB), "   36");
  EXPECT_EQ(readout(0x8BE, ReadoutType::kChannelA), "  560");
  EXPECT_EQ(readout(1880, ReadoutType::kVoltage), "1.350V");
  EXPECT_EQ(readout(1979, ReadoutType::kVoltage), "1.100V");
}

TEST_F(BoardFacts, ASataDiskShowsWithItsPortModelAndSize) {
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL root_bridge{};
  test::InstallAhciRootBridge(root_bridge);
  // A deque keeps its elements where they are when it grows at the end, so a disk's address stays
  // valid after more are added.
  std::deque<test::FakeDisk> disks;
  // The path runs from the PCI root bridge, whose HID is PNP0A03 in its compressed EISA form, over
  // two PCI nodes to the SATA controller.
  const uefi::DevicePath chipset_sata =
      uefi::DevicePath()
          .With(DevicePathKind::kAcpi, AsBytes(AcpiNodeData{.HID = 0x0A0341D0}))
          .With(DevicePathKind::kPci, AsBytes(PciNodeData{3, 1}))
          .With(DevicePathKind::kPci, AsBytes(PciNodeData{1, 0}));
  // Port 1 counts from 0 and shows as SATA6G_2. The size is in 512-byte sectors: 1,953,525,168 *
  // 512 is about 1000.2 * 10^9 bytes, hence 1000.2GB in decimal units.
  test::AddDisk(disks, chipset_sata, 1, {"Orca SSD 1TB", 1'953'525'168});
  // Runs once the disk and the root bridge are in place, and before the storage text is read.
  InitBoardInfo();
  EXPECT_EQ(Narrow(std::u16string(GetStorageText(1))),
            "\x1B[;37;mSATA6G_2: \x1B[;45;mOrca SSD 1TB (1000.2GB)");
}

}  // namespace
}  // namespace vorn::board
