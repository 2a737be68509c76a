// The board's hooks around saving and loading the settings, and its small platform services.
#include <gmock/gmock.h>

#include "engine/variables/saving.h"
#include "platform/protocols/board_sensors.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/order_variables.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/uefi/event.h"
#include "post/hooks/legacy_support.h"
#include "post/hooks/platform_calls.h"
#include "post/hooks/tpm_settings.h"
#include "post/services/hardware_monitor.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/ports/idle_ports.h"
#include "tools/forms/engine_variables.h"

namespace vorn::post {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr EFI_GUID kSecureBootSetupGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
constexpr uefi::VariableKey kSecureBootSetup{u"SecureBootSetup", kSecureBootSetupGuid};
constexpr uefi::VariableKey kForceCsmEnable{u"ForceCsmEnable", kSetupGuid};

using setup_offset::kCsmLaunch;
using setup_offset::kCsmPolicy;
using setup_offset::kCsmSelection;
constexpr size_t kPolicySize = 5;

class BoardHooksTest : public test::EngineTest {
 protected:
  // The board's forms driver, which keeps Setup and the Secure Boot page's varstore.
  void OpenBoardSetup(Bytes setup, std::optional<uint8_t> secure_boot = std::nullopt) {
    firmware.variables().Put(kSetupVariable, setup);
    const tools::forms::VarStore setup_store = tools::forms::EngineVariable(VariableIndex::kSetup);
    const tools::forms::VarStore secure_boot_store{
        .name = kSecureBootSetup.name, .guid = kSecureBootSetupGuid, .size = 1};
    board_ = &AddBoardDriver(FormSetOf({
        tools::forms::Numeric{.prompt = "CSM", .storage = setup_store.At<uint8_t>(kCsmSelection)},
        tools::forms::Checkbox{.prompt = "Secure Boot",
                               .storage = secure_boot_store.At<uint8_t>(0)},
    }));
    board_->buffers[std::u16string(kSetupVariable.name)] = setup;
    if (secure_boot) {
      board_->buffers[std::u16string(kSecureBootSetup.name)] = Bytes{*secure_boot};
    } else {
      board_->buffers.erase(std::u16string(kSecureBootSetup.name));
    }
    OpenSetup();
  }

  Bytes StoredSetup() { return board_->buffers[std::u16string(kSetupVariable.name)]; }

  test::TestDriver* board_ = nullptr;
};

TEST_F(BoardHooksTest, SavingSetsHowLegacySupportLaunches) {
  const struct {
    const char* name;
    uint8_t selection;
    std::optional<uint8_t> secure_boot;
    bool force_csm;
    uint8_t launch;
    bool policy_set;
  } cases[] = {
      {"chosen by the user", 2, 1, false, 2, false},
      {"automatic with Secure Boot", 0, 1, false, 2, true},
      {"automatic without Secure Boot", 0, 0, false, 1, true},
      {"automatic without the Secure Boot page", 0, std::nullopt, false, 1, true},
      {"forced on", 0, 1, true, 1, true},
  };
  for (const auto& [name, selection, secure_boot, force_csm, launch, policy_set] : cases) {
    SCOPED_TRACE(name);
    firmware.PowerCycle();
    test::BindIdlePorts();  // The power cycle took the bindings with the other globals.
    Bytes setup(kSetupVariableSize, 0x77);
    setup[kCsmSelection] = selection;
    if (force_csm) firmware.variables().Put(kForceCsmEnable, Bytes{1});
    OpenBoardSetup(setup, secure_boot);
    WatchCsmSettingsSave();
    ASSERT_OK(engine::SaveSetupVariables());

    const Bytes saved = StoredSetup();
    ASSERT_EQ(saved.size(), kSetupVariableSize);
    EXPECT_EQ(saved[kCsmLaunch], launch);
    const Bytes policy(saved.begin() + kCsmPolicy, saved.begin() + kCsmPolicy + kPolicySize);
    if (policy_set) {
      EXPECT_THAT(policy, ElementsAre(0, 5, 5, 2, 5));
    } else {
      EXPECT_THAT(policy, ElementsAre(0x77, 0x77, 0x77, 0x77, 0x77));
    }
  }
}

TEST_F(BoardHooksTest, OnlyTheFirstSaveChangesLegacySupport) {
  Bytes setup(kSetupVariableSize, 0);
  setup[kCsmLaunch] = 2;  // Launched without legacy support last time.
  OpenBoardSetup(setup, 0);
  firmware.variables().Put(kDefaultBootOrderVariable, Bytes{1, 0});
  WatchCsmSettingsSave();
  ASSERT_OK(engine::SaveSetupVariables());
  EXPECT_EQ(StoredSetup()[kCsmLaunch], 1);
  EXPECT_FALSE(firmware.variables().Find(kDefaultBootOrderVariable)) << "legacy support came back";

  ASSERT_OK(engine::SetVariableValue(VariableIndex::kSetup, kCsmPolicy, Bytes{9}));
  ASSERT_OK(engine::SaveSetupVariables());
  EXPECT_EQ(StoredSetup()[kCsmPolicy], 9);
}

TEST_F(BoardHooksTest, NothingIsWrittenWithoutSetup) {
  OpenBoardSetup(Bytes(kSetupVariableSize, 0), 1);
  board_->buffers.erase(std::u16string(kSetupVariable.name));
  firmware.variables().Erase(kSetupVariable);
  engine::FreeVariableCache();
  ASSERT_OK(engine::InitVariableCache());
  ASSERT_TRUE(engine::GetCachedVariable(VariableIndex::kSetup).empty());

  WatchCsmSettingsSave();
  ASSERT_OK(engine::SaveSetupVariables());
  TpmInformationProtocol tpm{};
  firmware.Install(tpm);
  RefreshTpmSetupValues();
  EXPECT_TRUE(engine::GetCachedVariable(VariableIndex::kSetup).empty());
  EXPECT_FALSE(board_->buffers.contains(std::u16string(kSetupVariable.name)));
}

TEST_F(BoardHooksTest, TpmValuesComeFromThePlatform) {
  Bytes setup(kSetupVariableSize, 0);
  setup[40] = 1;
  OpenBoardSetup(setup);
  firmware.registers().at(RegisterSpace::kMemory, 0xFED40000) = 0xFF;
  TpmInformationProtocol tpm{};
  for (uint8_t i = 0; i < sizeof(tpm.bytes); ++i) tpm.bytes[i] = static_cast<uint8_t>(0x40 + i);
  tpm.capabilities = 0x1A;
  firmware.Install(tpm);
  Bytes pcr_banks(20, 0);
  pcr_banks[0] = 0x15;
  firmware.variables().Put({u"PCRBitmap", "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid}, pcr_banks);

  RefreshTpmSetupValues();
  const Bytes cached = engine::GetCachedVariable(VariableIndex::kSetup);
  ASSERT_EQ(cached.size(), kSetupVariableSize);
  EXPECT_THAT(Bytes(cached.begin() + 9, cached.begin() + 21),
              ElementsAre(0x44, 0x49, 0x4A, 0x4B, 0, 0x4C, 0x4D, 0x48, 0x43, 1, 0x4E, 0x53));
  EXPECT_EQ(cached[25], 0x57);
  EXPECT_THAT(Bytes(cached.begin() + 28, cached.begin() + 38),
              ElementsAre(0x01, 0, 0x04, 0, 0x10, 0, 0x02, 0, 0x08, 1));

  // Without the switch there is no TPM to report.
  ASSERT_OK(engine::SetVariableValue(VariableIndex::kSetup, 40, Bytes{0}));
  RefreshTpmSetupValues();
  EXPECT_EQ(engine::GetCachedVariable(VariableIndex::kSetup)[18], 0);
}

TEST_F(BoardHooksTest, CountsEverySave) {
  const uefi::VariableKey count{u"SetUpdateCountVar", "81C76078-BFDE-4368-9790-570914C01A65"_guid};
  CountSetupSaves();
  CountSetupSaves();
  EXPECT_THAT(firmware.variables().Get(count), ElementsAre(2, 0, 0, 0));
}

TEST_F(BoardHooksTest, ReadsTheHardwareMonitorStatus) {
  EXPECT_EQ(ReadHwmStatusByte().status(), EFI_NOT_FOUND);
  HwmRegisterProtocol hwm{};
  hwm.ReadRegister = [](HwmRegisterProtocol*, uint16_t reg, uint8_t* value) {
    *value = reg == 0x83B0 ? 0x8B : 0;
    return EFI_SUCCESS;
  };
  firmware.Install(hwm);
  const auto status = ReadHwmStatusByte();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->controller_kind, 0xB);
  EXPECT_TRUE(status->flag);
}

TEST_F(BoardHooksTest, TellsTheKeyboardsWatchersOnceTextInputIsThere) {
  bool ready = false;
  // The group that the platform's drivers know.
  constexpr EFI_GUID kGroup = "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;
  const auto watcher = uefi::Event::InGroup(kGroup, uefi::SetFlagCallback(ready));
  ASSERT_TRUE(watcher);
  SignalConsoleInReady();
  EXPECT_TRUE(ready);
}

TEST_F(BoardHooksTest, APendingResetRequestResetsTheMachine) {
  PendingResetProtocol request{.pending = 0, .reset_type = EfiResetWarm};
  firmware.Install(request);
  CheckPendingReset();  // Nothing pending: it returns.

  request.pending = 1;
  firmware.processor().Start([] { CheckPendingReset(); });
  firmware.processor().RunFor(std::chrono::seconds(1));
  EXPECT_EQ(firmware.processor().reset(), EfiResetWarm);
  EXPECT_EQ(request.pending, 0) << "the request is taken";
}

// Where the platform wants the other system's boot manager started before anything else.
struct FakePlatformSetup : PlatformSetupProtocol {
  FakePlatformSetup() {
    IsOsBootManagerWanted = []() -> BOOLEAN { return true; };
    GetOsBootManager = [](OsBootManagerRecord* record) {
      *record = {};
      record->launch = OsBootManagerRecord::kLaunch;
      std::ranges::copy(std::u16string_view(u"Other"), record->folder);
    };
  }
};

TEST_F(BoardHooksTest, StartsTheOtherBootManagerOnlyFromAFixedDiskThatLoadsIt) {
  FakePlatformSetup platform;
  firmware.Install(platform);
  std::vector<std::string> started;
  const auto loader = [this, &started](std::string name, EFI_STATUS load_status) {
    return firmware.programs().Define(
        [&started, name](EFI_HANDLE) {
          started.push_back(name);
          return EFI_SUCCESS;
        },
        load_status);
  };
  const std::u16string path = u"EFI\\Other\\Boot\\bootmgfw.efi";
  firmware.AttachVolume(test::UsbDevicePath(1)).Put(path, loader("stick", EFI_SUCCESS));
  firmware.AttachVolume(test::SataDevicePath(0)).Put(path, loader("refused", EFI_ACCESS_DENIED));
  firmware.AttachVolume(test::SataDevicePath(1)).Put(path, loader("disk", EFI_SUCCESS));
  const size_t before_launch = TimesSignalled(BeforeLaunchEventGuid);

  LaunchOsBootManager();
  EXPECT_THAT(started, ElementsAre("disk"));
  EXPECT_EQ(TimesSignalled(BeforeLaunchEventGuid), before_launch + 1);
}

}  // namespace
}  // namespace vorn::post
