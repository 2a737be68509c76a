// The POST on the reference board, from the boot manager's call to the loader that it starts.
#include <gmock/gmock.h>
#include <zlib.h>

#include "board/common/board.h"
#include "board/legacy_bios/legacy_bios.h"
#include "engine/core/flow_state.h"
#include "engine/flow/ports.h"
#include "engine/forms/records.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/abi/ifr.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/boot/boot_entries.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_names.h"
#include "post/boot/load_option.h"
#include "post/boot/option_lists.h"
#include "post/boot/order_edits.h"
#include "post/boot/order_questions.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ports/idle_ports.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Optional;

constexpr uint32_t kActive = 0x01;
constexpr uint32_t kHidden = 0x08;
// While boot services last the board keeps it under its own GUID.
constexpr uefi::VariableKey kTimeout{u"Timeout", board::kBoardGuid};
constexpr uint32_t kOneKey = 1u << KeyOptionHeader::kKeyCountShift;

struct Launch {
  uint16_t option = 0;  // Its number in the test.
  std::optional<uint16_t> boot_current;
  Bytes load_options;
  bool boot_next_seen = false;
  Duration at;
};

class Boot : public FirmwareTest {
 protected:
  Boot() { firmware.variables().Put(kTimeout, AsBytes(uint16_t{0})); }

  MemoryVolume& Disk(const uefi::DevicePath& path) {
    const Bytes key = ToBytes(path.bytes());
    if (!disks_.contains(key)) disks_[key] = &firmware.AttachVolume(path);
    return *disks_[key];
  }

  // A loader at `file` that notes how it was started and then returns.
  uefi::DevicePath PutLoader(uint16_t option, const uefi::DevicePath& disk, std::u16string file) {
    Disk(disk).Put(file, firmware.programs().Define([this, option](EFI_HANDLE image) {
      const auto* loaded = uefi::ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image);
      const auto* data = static_cast<const uint8_t*>(loaded->LoadOptions);
      const auto current = uefi::GetVariableAs<uint16_t>(kBootCurrentVariable);
      launches.push_back({option, current ? std::optional(*current) : std::nullopt,
                          Bytes(data, data + loaded->LoadOptionsSize),
                          uefi::VariableExists(kBootNextVariable), firmware.events().now()});
      uefi::Stall(1ms);  // So that a test sees each launch on its own.
      return EFI_SUCCESS;
    }));
    return disk.WithFile(u"\\" + file);
  }

  void PutOption(uint16_t number, uint32_t attributes, std::u16string_view description,
                 const uefi::DevicePath& path, ByteSpan optional_data = {}) {
    ByteWriter value;
    value.Write(attributes).Write(static_cast<uint16_t>(path.bytes().size()));
    value.WriteUcs2String(description).Write(path.bytes()).Write(optional_data);
    firmware.variables().Put({post::BootVariableName(number)}, value.bytes());
  }

  // An option whose loader is on the SATA disk, under its number.
  void PutLoaderOption(uint16_t number, uint32_t attributes = kActive) {
    PutOption(number, attributes, u"Loader",
              PutLoader(number, SataDevicePath(0), WideSPrint(u"loader%d.efi", number)));
  }

  void PutOrder(std::vector<uint16_t> order) {
    firmware.variables().Put(kBootOrderVariable, AsBytes(std::span(order)));
  }

  OptionOrder StoredOrder() {
    return ParseOptionOrder(firmware.variables().Get(kBootOrderVariable));
  }

  // Runs the POST until setup has started, or a loader has run as often as asked.
  void StartPost() { BootBoardCountingSetup(setup_entries); }
  bool BootUntil(const std::function<bool()>& condition, Duration limit = 60s) {
    StartPost();
    return firmware.processor().RunUntil(condition, limit);
  }
  bool BootUntilSetup(Duration limit = 60s) {
    return BootUntil([this] { return setup_entries > 0; }, limit);
  }

  std::vector<uint16_t> LaunchedOptions() const {
    std::vector<uint16_t> options;
    for (const Launch& launch : launches) options.push_back(launch.option);
    return options;
  }

  void Restart() {
    firmware.processor().Stop();
    firmware.PowerCycle();
    disks_.clear();
    setup_entries = 0;
  }

  std::vector<Launch> launches;
  size_t setup_entries = 0;

 private:
  std::map<Bytes, MemoryVolume*> disks_;
};

TEST_F(Boot, TheDisksLoaderStartsAsTheBoardsOptionFromSataAndFromUsb) {
  for (const auto& disk : {SataDevicePath(1), UsbDevicePath(1)}) {
    SCOPED_TRACE(Narrow(WideSPrint(u"%d", disk.Has(DevicePathKind::kUsb))));
    PutLoader(1, disk, u"EFI\\BOOT\\BOOTX64.EFI");
    ASSERT_TRUE(BootUntilSetup());
    const OptionOrder order = StoredOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_THAT(launches.front().boot_current, Optional(order.front()));
    EXPECT_FALSE(uefi::VariableExists(kBootCurrentVariable)) << "BootCurrent outlives the launch";
    launches.clear();
    Restart();
  }
}

TEST_F(Boot, AnOptionsDataReachesItsLoaderAsLoadOptions) {
  const Bytes data = ToBytes(AsBytes(u"root=/dev/sda2 quiet"));
  PutOption(7, kActive, u"Linux", PutLoader(7, SataDevicePath(0), u"vmlinuz.efi"), data);
  PutOrder({7});
  ASSERT_TRUE(BootUntil([this] { return !launches.empty(); }));
  EXPECT_THAT(launches[0].boot_current, Optional(7));
  EXPECT_EQ(launches[0].load_options, data);
}

TEST_F(Boot, AnOptionForAWholeVolumeStartsItsRemovableMediaLoader) {
  constexpr uint16_t kLoaderOnTheDisk = 99;
  PutLoader(kLoaderOnTheDisk, SataDevicePath(1), u"EFI\\BOOT\\BOOTX64.EFI");
  PutOption(7, kActive, u"Disk", SataDevicePath(1));
  PutOrder({7});
  ASSERT_TRUE(BootUntil([this] { return !launches.empty(); }));
  EXPECT_EQ(launches[0].option, kLoaderOnTheDisk);
  EXPECT_THAT(launches[0].boot_current, Optional(7));
}

TEST_F(Boot, AnImageThatFailsLeavesTheTextScreenClearedAndThePassGoesOn) {
  PutOption(1, kActive, u"Failing", SataDevicePath(0).WithFile(u"\\failing.efi"));
  Disk(SataDevicePath(0)).Put(u"failing.efi", firmware.programs().Define([this](EFI_HANDLE) {
    launches.push_back({.option = 1});
    auto* console = uefi::SystemTable().ConOut;
    IgnoreError(console->OutputString(console, u"left behind"));
    return EFI_LOAD_ERROR;
  }));
  PutLoaderOption(2);
  PutOrder({1, 2});
  ASSERT_TRUE(BootUntil([this] { return launches.size() == 2; }));
  EXPECT_THAT(LaunchedOptions(), ElementsAre(1, 2));
  EXPECT_FALSE(firmware.console().Shows(u"left behind"));
}

TEST_F(Boot, ALaunchPutsTheFlowStateBackWhetherOrNotTheImageLoads) {
  StartBoard();
  std::optional<engine::PostFlowState> state_during_launch;
  Disk(SataDevicePath(0)).Put(u"loader.efi", firmware.programs().Define([&](EFI_HANDLE) {
    state_during_launch = engine::Flow().post_flow_state();
    return EFI_SUCCESS;
  }));

  for (const auto& [file, status] :
       {std::pair{u"\\loader.efi", EFI_SUCCESS}, std::pair{u"\\missing.efi", EFI_NOT_FOUND}}) {
    engine::Flow().StartPostFlow();
    EXPECT_EQ(
        post::LaunchLoadOption(SataDevicePath(0).WithFile(file), {}, post::ReportFailure::kNo),
        status);
    EXPECT_EQ(engine::Flow().post_flow_state(), engine::PostFlowState::kFlowRunning);
  }
  EXPECT_EQ(state_during_launch, engine::PostFlowState::kBooting);
}

TEST_F(Boot, BootNextIsDeletedAndLaunchedThenTheActiveOptionsThenSetup) {
  // Inactive, or the stored order would take it in as a new active option.
  PutLoaderOption(1, 0);
  for (const uint16_t number : {2, 3}) PutLoaderOption(number);
  PutLoaderOption(4, 0);
  PutOrder({2, 3, 4});
  firmware.variables().Put(kBootNextVariable, AsBytes(uint16_t{1}));
  ASSERT_TRUE(BootUntilSetup());
  EXPECT_THAT(LaunchedOptions(), ElementsAre(1, 2, 3));
  EXPECT_FALSE(launches[0].boot_next_seen);
  EXPECT_THAT(launches[0].boot_current, Optional(1));
}

TEST_F(Boot, ABootNextOfAnotherSizeIsNeitherBootedNorDeleted) {
  PutLoaderOption(1, 0);
  PutLoaderOption(2);
  PutOrder({2});
  firmware.variables().Put(kBootNextVariable, AsBytes(uint32_t{1}));
  ASSERT_TRUE(BootUntilSetup());
  EXPECT_THAT(LaunchedOptions(), ElementsAre(2));
  EXPECT_TRUE(uefi::VariableExists(kBootNextVariable));
}

TEST_F(Boot, TheBootPassStopsAtTheFirstInactiveOption) {
  PutLoaderOption(1);
  PutLoaderOption(2, 0);
  PutLoaderOption(3);
  PutOrder({1, 2, 3});
  // The stored order puts active options first, so the pass is shown by the order as it is read.
  firmware.variables().on_write = [this](const uefi::VariableName& name) {
    return name.name == u"BootOrder" && launches.empty() ? EFI_WRITE_PROTECTED : EFI_SUCCESS;
  };
  ASSERT_TRUE(BootUntilSetup());
  EXPECT_THAT(LaunchedOptions(), ElementsAre(1));
}

TEST_F(Boot, TheStoredOrderIsActiveOptionsThenInactiveThenHidden) {
  PutLoaderOption(1);
  PutLoaderOption(2);
  PutLoaderOption(3, 0);
  PutLoaderOption(4, kActive | kHidden);
  PutOrder({3, 1});
  ASSERT_TRUE(BootUntilSetup());
  EXPECT_THAT(StoredOrder(), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(LaunchedOptions(), ElementsAre(1, 2));
}

TEST_F(Boot, AMissingTimeoutIsCreatedAsTenSecondsAndWaitedOut) {
  firmware.variables().Erase(kTimeout);
  PutLoaderOption(1);
  PutOrder({1});
  ASSERT_TRUE(BootUntil([this] { return !launches.empty(); }));
  EXPECT_EQ(firmware.variables().Get(kTimeout), ToBytes(AsBytes(uint16_t{10})));
  EXPECT_GE(launches[0].at, 10s);
  EXPECT_LT(launches[0].at, 20s);
}

// A program that the boot starts may run the POST flow again: that call shows setup once and
// returns what setup returned, unless only the user password was given.
class CountingSetup : public IdleFrontEnd {
 public:
  static constexpr EFI_STATUS kStatus = EFI_ABORTED;

  // Each takes a second, in which the test can look.
  EFI_STATUS RunGraphicalSetup() override {
    ++entries;
    uefi::Stall(1s);
    return kStatus;
  }

  static inline size_t entries = 0;
};

TEST_F(Boot, APostFlowCalledFromALoaderShowsSetupOnceAndReturnsItsStatus) {
  using enum engine::AccessLevel;
  const struct {
    engine::AccessLevel level;
    EFI_STATUS nested;
    size_t entries;
  } cases[] = {{kAdministrator, CountingSetup::kStatus, 1}, {kUser, EFI_UNSUPPORTED, 0}};
  std::optional<EFI_STATUS> status;
  size_t entries_then = 0;
  // A loader for each level, all put before the first start, as the disk outlives a power cycle.
  const auto file = [](engine::AccessLevel level) {
    return WideSPrint(u"nesting%d.efi", ToUnderlying(level));
  };
  for (const auto& each : cases) {
    Disk(SataDevicePath(0)).Put(file(each.level), firmware.programs().Define([&](EFI_HANDLE) {
      engine::Flow().GrantAccess(each.level);
      status = uefi::Locate<PostFlowProtocol>()->RunPostFlow();
      entries_then = CountingSetup::entries;
      uefi::Stall(1ms);  // So that the test sees it before the next boot pass.
      return EFI_SUCCESS;
    }));
  }
  for (const auto& [level, nested, entries] : cases) {
    CountingSetup::entries = 0;
    status.reset();
    PutOption(1, kActive, u"Nesting", SataDevicePath(0).WithFile(u"\\" + file(level)));
    PutOrder({1});
    firmware.processor().Start([] {
      StartBoard();
      BindPort<engine::FrontEndPort, CountingSetup>();
      IgnoreError(uefi::Locate<board::BootManagerProtocol>()->Run());
    });
    ASSERT_TRUE(firmware.processor().RunUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, nested) << ToUnderlying(level);
    EXPECT_EQ(entries_then, entries) << ToUnderlying(level);
    Restart();
  }
}

// All bits set: the POST waits until a key asks for something.
TEST_F(Boot, AnEndlessTimeoutWaitsForAKey) {
  constexpr uint16_t kEndless = 0xFFFF;
  firmware.variables().Put(kTimeout, AsBytes(kEndless));
  PutLoaderOption(1);
  PutOrder({1});
  EXPECT_FALSE(BootUntil([this] { return !launches.empty() || setup_entries > 0; }, 20s));
  firmware.keyboard().Press(ScanKey(SCAN_DELETE));
  ASSERT_TRUE(firmware.processor().RunUntil([this] { return setup_entries > 0; }));
  EXPECT_THAT(launches, testing::IsEmpty());
}

TEST_F(Boot, OsIndicationsForTheFirmwareUiOpensSetupAndIsCleared) {
  PutLoaderOption(1);
  PutOrder({1});
  firmware.variables().Put(kOsIndicationsVariable, AsBytes(uint64_t{5}));
  ASSERT_TRUE(BootUntilSetup());
  EXPECT_THAT(launches, testing::IsEmpty());
  EXPECT_EQ(firmware.variables().Get(kOsIndicationsVariable), ToBytes(AsBytes(uint64_t{4})));
}

TEST_F(Boot, WithNothingToBootAndNoSetupTheFlowSaysSoAndWaitsForAKey) {
  firmware.variables().Put(kBootFlowVariable, AsBytes(BootFlow::kNoSetup), uefi::kVolatileBootTime);
  StartPost();
  const auto says_so = [this] {
    return firmware.console().sent.find(u"No option to boot to.") != std::u16string::npos;
  };
  ASSERT_TRUE(firmware.processor().RunUntil(says_so));
  EXPECT_EQ(setup_entries, 0);

  // Each key that does not ask for setup says it again; DEL does ask.
  firmware.console().sent.clear();
  firmware.keyboard().Press(CharacterKey(u'a'));
  ASSERT_TRUE(firmware.processor().RunUntil(says_so));
  firmware.keyboard().Press(ScanKey(SCAN_DELETE));
  EXPECT_TRUE(firmware.processor().RunUntil([this] { return setup_entries > 0; }));
}

TEST_F(Boot, AFastBootHandsTheFirstOptionToTheOutsideBootAndEndsTheFlow) {
  static size_t outside_launches = 0;
  outside_launches = 0;
  OutsideBootProtocol outside{[] {
    ++outside_launches;
    return EFI_SUCCESS;
  }};
  firmware.Install(outside);
  PutLoaderOption(1);
  PutLoaderOption(3);
  PutOrder({3, 1});
  firmware.variables().Put(kBootFlowVariable, AsBytes(BootFlow::kFastBoot),
                           uefi::kVolatileBootTime);
  StartPost();
  ASSERT_TRUE(firmware.processor().RunUntil([this] { return !firmware.processor().running(); }));
  EXPECT_EQ(outside_launches, 1);
  EXPECT_THAT(launches, testing::IsEmpty());
  EXPECT_EQ(setup_entries, 0);
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 1)) << "a fast boot has no time to rewrite it";
  EXPECT_EQ(firmware.variables().Get(kBootFlowVariable), ToBytes(AsBytes(BootFlow::kNormal)));
}

class BootKeys : public Boot {
 protected:
  // A Key#### for F11 on option 1, made while option 1 is as it is now.
  void PutKeyForOption1() {
    const Bytes option = firmware.variables().Get({post::BootVariableName(1)});
    const auto crc =
        static_cast<uint32_t>(crc32(0, option.data(), static_cast<uInt>(option.size())));
    ByteWriter value;
    value.Write(kOneKey).Write(crc).Write(uint16_t{1});
    value.Write(EFI_INPUT_KEY{.ScanCode = SCAN_F11});
    firmware.variables().Put({u"Key0001"}, value.bytes());
  }

  void PressF11DuringTheWait() {
    firmware.variables().Put(kTimeout, AsBytes(uint16_t{3}));
    firmware.keyboard().Press(ScanKey(SCAN_F11));
  }
};

TEST_F(BootKeys, AKeyBootsItsOptionUntilThatOptionIsEdited) {
  PutLoaderOption(1);
  PutLoaderOption(2);
  PutOrder({2, 1});
  PutKeyForOption1();
  PressF11DuringTheWait();
  ASSERT_TRUE(BootUntil([this] { return !launches.empty(); }));
  EXPECT_THAT(LaunchedOptions(), ElementsAre(1));
  EXPECT_LT(launches[0].at, 3s);

  Restart();
  launches.clear();
  PutOption(1, kActive, u"Loader, renamed", SataDevicePath(0).WithFile(u"\\loader1.efi"));
  PutLoaderOption(2);
  PressF11DuringTheWait();
  ASSERT_TRUE(BootUntil([this] { return !launches.empty(); }));
  EXPECT_THAT(LaunchedOptions(), ElementsAre(2));
  EXPECT_GE(launches[0].at, 3s);
}

TEST_F(BootKeys, AKeyWithMoreKeysThanItsValueHoldsIsIgnored) {
  PutLoaderOption(1);
  PutLoaderOption(2);
  PutOrder({2, 1});
  PutKeyForOption1();
  Bytes value = firmware.variables().Get({u"Key0001"});
  value[3] |= 0xC0;  // Three keys, though one follows.
  firmware.variables().Put({u"Key0001"}, value);
  PressF11DuringTheWait();
  ASSERT_TRUE(BootUntil([this] { return !launches.empty(); }));
  EXPECT_THAT(LaunchedOptions(), ElementsAre(2));
}

class LegacyGroups : public Boot {
 protected:
  LegacyGroups() { firmware.variables().Put(board::kLegacySupportVariable, Bytes{1}); }

  static uefi::DevicePath DrivePath(uint16_t port) {
    const SataNodeData node{.HBAPortNumber = port, .PortMultiplierPortNumber = 0xFFFF};
    return uefi::DevicePath()
        .With(DevicePathKind::kHardwareVendor, AsBytes(board::kBoardGuid))
        .With(DevicePathKind::kSata, AsBytes(node));
  }

  // The hard disks' group after a POST that found `order` stored.
  std::vector<uint16_t> HardDisksAfter(std::vector<uint16_t> order) {
    EXPECT_TRUE(BootUntilSetup());  // The board makes its groups.
    Restart();
    const std::vector<LegacyOrderGroup> groups{
        {ToUnderlying(BbsDeviceType::kHardDisk), std::move(order)},
        {ToUnderlying(BbsDeviceType::kCdRom), {6}}};
    firmware.variables().Put(kLegacyDevOrderVariable, BuildLegacyDevOrder(groups));
    EXPECT_TRUE(BootUntilSetup());
    const auto stored = ParseLegacyDevOrder(firmware.variables().Get(kLegacyDevOrderVariable));
    return stored.empty() ? std::vector<uint16_t>{} : stored.front().entries;
  }
};

TEST_F(LegacyGroups, ADeviceInDisabledDevsStaysDisabledAndGoesLast) {
  firmware.variables().Put(kDisabledDevsVariable, DrivePath(2).bytes());
  EXPECT_THAT(HardDisksAfter({0x0003, 0xFF05, 0x0004}), ElementsAre(0x0003, 0x0004, 0xFF05));
}

TEST_F(LegacyGroups, ADisabledDeviceThatIsNotListedIsEnabledAgain) {
  firmware.variables().Put(kDisabledDevsVariable, DrivePath(1).bytes());
  EXPECT_THAT(HardDisksAfter({0x0003, 0xFF05, 0x0004}), ElementsAre(0x0003, 0x0005, 0x0004));
}

TEST_F(LegacyGroups, WithoutLegacyDevOrderTheBootOrderIsLeftAsTheOptionsMadeIt) {
  firmware.variables().on_write = [](const uefi::VariableName& name) {
    return name.name == u"LegacyDevOrder" ? EFI_WRITE_PROTECTED : EFI_SUCCESS;
  };
  ASSERT_TRUE(BootUntilSetup());
  EXPECT_FALSE(firmware.variables().Find(kLegacyDevOrderVariable));
  const OptionOrder order = StoredOrder();
  ASSERT_EQ(order.size(), 2) << "one option for each of the board's legacy groups";
  EXPECT_NE(order[0], order[1]);
  for (const uint16_t number : order) {
    EXPECT_TRUE(firmware.variables().Find({post::BootVariableName(number)})) << number;
  }
}

TEST_F(LegacyGroups, BootingOneDeviceOfAGroupTriesItFirstAndThenTheRestInOrder) {
  StartBoard();
  ASSERT_OK(post::EnumerateLoadOptions());
  // The hard disks 3, 4 and 5, then the drive 6.
  ASSERT_EQ(post::CountBootEntries(), 4);
  ASSERT_TRUE(post::BootOptions().options.front().IsLegacyGroup());
  ASSERT_EQ(post::BootOptions().options.front().legacy_devices.size(), 3);

  EXPECT_EQ(post::BootNowByIndex(4), EFI_OUT_OF_RESOURCES);
  EXPECT_FALSE(firmware.variables().Find(board::kLegacyAttemptsVariable));
  EXPECT_EQ(post::BootNowByIndex(1), EFI_DEVICE_ERROR);
  EXPECT_THAT(firmware.variables().Get(board::kLegacyAttemptsVariable), ElementsAre(4, 3, 5));
  EXPECT_FALSE(uefi::VariableExists(kBootCurrentVariable));
}

TEST_F(LegacyGroups, ADeviceIsNamedByItsOwnTextOrByWhereItIsAttached) {
  StartBoard();
  const auto bbs = post::GetBbsInfo();
  ASSERT_OK(bbs);
  EXPECT_EQ(post::DescribeLegacyDevice(*bbs, 3), u"P0: Norvik HD2000");
  EXPECT_EQ(post::DescribeLegacyDevice(*bbs, 5), u"USB SATA Device 2 HDD");

  // A network card's address is shown in hex digits, not as the bytes themselves.
  constexpr uint8_t kAddressField = 32;
  Bytes mac(kAddressField + 1);
  const uint8_t address[] = {0x52, 0x54, 0x00, 0x12, 0x00, 0xAB};
  std::ranges::copy(address, mac.begin());
  const EFI_HANDLE card =
      firmware.handles().AddDevicePath(uefi::DevicePath().With(DevicePathKind::kMacAddress, mac));
  BbsEntry entry{.device_type = BbsDeviceType::kNetwork, .handle = card};
  const post::BbsInfo network{.devices = std::span(&entry, 1)};
  EXPECT_EQ(post::DescribeLegacyDevice(network, 0), u"Mac: 5254001200AB Embedded Network");
}

// The questions whose options the POST makes from the lists.
class OrderQuestions : public LegacyGroups {
 protected:
  struct Choice {
    EFI_STRING_ID name;
    uint16_t value;
    bool is_default;
  };

  static constexpr uint16_t kQuestionOffset = 4;

  void SetUp() override {
    StartBoard();
    ASSERT_OK(post::EnumerateLoadOptions());
    control_.handle = engine::EngineHiiHandle();
    ByteWriter question;
    constexpr auto kLength = static_cast<uint8_t>(sizeof(EFI_IFR_ONE_OF) + 3 * sizeof(uint16_t));
    EFI_IFR_ONE_OF one_of{};
    one_of.Header = {EFI_IFR_ONE_OF_OP, kLength};
    one_of.Question.VarStoreInfo = kQuestionOffset;
    one_of.Flags = EFI_IFR_TYPE_NUM_SIZE_16;
    question.Write(one_of).WriteZeros(3 * sizeof(uint16_t));
    ifr_ = ToBytes(question.bytes());
    control_.opcode = ifr_;
  }

  EFI_IFR_QUESTION Question() const {
    return *ByteReader(control_.opcode).Read<EFI_IFR_QUESTION>();
  }

  // The options that follow the question, up to its end.
  std::vector<Choice> Choices() const {
    std::vector<Choice> choices;
    ByteReader in(control_.opcode);
    IgnoreError(in.Skip(Question().Header.LengthAndScope & EFI_IFR_OP_HEADER::kLengthMask));
    while (const auto option = in.Read<EFI_IFR_ONE_OF_OPTION>()) {
      if (option->Header.OpCode != EFI_IFR_ONE_OF_OPTION_OP) break;
      const auto value = in.Read<uint16_t>();
      if (!value) break;
      choices.push_back({option->Option, *value, (option->Flags & EFI_IFR_OPTION_DEFAULT) != 0});
    }
    return choices;
  }

  engine::ControlInfo control_;

 private:
  Bytes ifr_;
};

TEST_F(OrderQuestions, ALegacyGroupsQuestionAddressesThatGroupsEntries) {
  // The board's order puts the hard disks' group (three devices, 12 bytes) first.
  for (size_t n = 0; n < 2; ++n) {
    post::SelectLegacyGroup(n);
    if (post::CurrentLegacyGroup()->legacy_group_offset != 0) break;
  }
  const post::BootOption& group = *post::CurrentLegacyGroup();
  ASSERT_EQ(group.legacy_group_offset, 12);
  ASSERT_OK(post::BuildLegacyOrderOptions(control_, 0));

  EXPECT_EQ(Question().Question.VarStoreInfo, kQuestionOffset + 18);
  const std::vector<Choice> choices = Choices();
  ASSERT_EQ(choices.size(), group.legacy_devices.size() + 1);
  EXPECT_EQ(choices[0].value, group.legacy_devices[0].bbs_index);
  EXPECT_TRUE(choices[0].is_default);
  EXPECT_EQ(choices.back().value, post::BootOptions().disabled_marker);
  EXPECT_EQ(engine::HiiText(control_.handle, choices.back().name), u"Disabled");
}

TEST_F(OrderQuestions, TheBootOrdersNamesAreKeptUntilAValueChanges) {
  const auto names = [this] {
    EXPECT_OK(post::BuildBootOrderOptions(control_, 1));
    std::vector<EFI_STRING_ID> ids;
    for (const Choice& choice : Choices()) ids.push_back(choice.name);
    ids.pop_back();  // "Disabled" is added each time.
    return ids;
  };
  const std::vector<EFI_STRING_ID> first = names();
  ASSERT_EQ(first.size(), post::BootOptions().options.size());
  EXPECT_TRUE(Choices()[1].is_default);
  EXPECT_EQ(names(), first);
  engine::Variables().values_changed_flag = true;
  const std::vector<EFI_STRING_ID> after_change = names();
  EXPECT_NE(after_change.front(), first.front());
}

namespace order_edits {

constexpr uint16_t M = 0xFFFF;         // The boot list's disabled marker: no option has the number.
constexpr uint16_t kDriverM = 0xFFFE;  // Driver FFFF exists, so the driver list's is one lower.

struct OrderCase {
  std::vector<uint16_t> cached;
  uint16_t value;
  size_t position;
  std::vector<uint16_t> expected;
};

class OrderEdits : public Boot {
 protected:
  void StartWithOptions() {
    for (const uint16_t number : {1, 2, 3}) PutLoaderOption(number);
    PutLoaderOption(4, kActive | kHidden);
    for (const uint16_t number : {1, 2, 0xFFFF}) {
      PutOption(0, kActive, u"Driver", SataDevicePath(0).WithFile(u"\\driver.efi"));
      firmware.variables().Put({WideSPrint(u"Driver%04X", number)},
                               firmware.variables().Get({post::BootVariableName(0)}));
    }
    firmware.variables().Erase({post::BootVariableName(0)});
    StartBoard();
    ASSERT_OK(post::EnumerateLoadOptions());
  }

  static OptionOrder Choose(VariableIndex variable, const OrderCase& edit) {
    engine::Variables().cache.Replace(variable, ToBytes(AsBytes(std::span(edit.cached))));
    const size_t offset = edit.position * sizeof(uint16_t);
    const auto order = variable == VariableIndex::kBootOrder
                           ? post::SetBootOrderItem(edit.value, offset)
                           : post::SetDriverOrderItem(edit.value, offset);
    return order ? ParseOptionOrder(*order) : OptionOrder{};
  }
};

TEST_F(OrderEdits, AChoiceSwapsMovesOrDisablesAndHiddenOptionsStayLast) {
  StartWithOptions();
  const OrderCase boot_cases[] = {
      {{1, 2, 3, M, M}, M, 0, {2, 3, M, M, M}},
      {{2, 3, M, M, M}, 1, 2, {2, 3, 1, M, M}},
      {{1, 2, M, 4}, M, 0, {2, M, M, 4}},
      {{1, 2, 3}, 3, 0, {3, 2, 1}},
      {{1, 2, 3}, 2, 1, {1, 2, 3}},
  };
  for (const OrderCase& edit : boot_cases) {
    EXPECT_EQ(Choose(VariableIndex::kBootOrder, edit), edit.expected);
  }
  // The driver order holds the driver list's marker, not the boot list's.
  const OrderCase driver_cases[] = {
      {{1, 2, kDriverM}, kDriverM, 0, {2, kDriverM, kDriverM}},
      {{2, kDriverM, kDriverM}, 1, 1, {2, 1, kDriverM}},
  };
  for (const OrderCase& edit : driver_cases) {
    EXPECT_EQ(Choose(VariableIndex::kDriverOrder, edit), edit.expected);
  }
}

}  // namespace order_edits
}  // namespace
}  // namespace vorn::test
