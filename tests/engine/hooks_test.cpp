#include "engine/core/hooks.h"

#include <gmock/gmock.h>

#include "engine/flow/setup_reset.h"
#include "platform/base/global.h"
#include "platform/protocols/sata_device_list.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::engine {
namespace {

using Hooks = test::FirmwareTest;

struct Trace {
  std::string steps;
};

template <char kStep>
void Step() {
  Global<Trace>().steps += kStep;
}

TEST_F(Hooks, RunInTableOrderAndFallBackOnlyWhenAbsent) {
  UseHookTable({{BeforeBootHook, {Step<'b'>, Step<'a'>}}, {UnusedHook27, {}}, {UnusedHook10, {}}});
  RunHook(BeforeBootHook, Step<'!'>);
  RunHook(UnusedHook27, Step<'!'>);
  RunHook(PostIdleHook, Step<'f'>);
  EXPECT_EQ(Global<Trace>().steps, "baf");
  EXPECT_EQ(RunHookWithResult(UnusedHook10, [](void*) { return uint64_t{1}; }, nullptr), 0);
}

TEST_F(Hooks, AnyPasswordFunctionCountsButOnlyTheLastKeyFunction) {
  const auto spoil = [](KeyRecord key) {
    key.scan_code = SCAN_NULL;
    return KeyAction::kEnter;
  };
  const auto map = [](KeyRecord key) {
    return key.scan_code == SCAN_UP ? KeyAction::kUp : KeyAction::kNone;
  };
  UseHookTable({{PostPasswordHook, {[] { return true; }, [] { return false; }}},
                {KeyActionHook, {spoil, map}}});
  EXPECT_TRUE(RunPostPasswordHook(nullptr));
  EXPECT_EQ(RunHookWithResult(KeyActionHook, nullptr, test::ScanKey(SCAN_UP)), KeyAction::kUp);
}

TEST_F(Hooks, TheResetClearsOneCmosBit) {
  firmware.registers().at(RegisterSpace::kPort, 0x73) = 0xFF;
  ClearCmosResetBit();
  using Access = test::Registers::Access;
  EXPECT_THAT(firmware.registers().writes,
              testing::ElementsAre(Access{RegisterSpace::kPort, 0x72, 0x84},
                                   Access{RegisterSpace::kPort, 0x73, 0xFD}));
}

TEST_F(Hooks, OnlyUnlockedProtectedDrivesAreToldToForgetTheirSettings) {
  struct Drive {
    uint16_t capabilities, features, security;
  };
  const Drive kinds[] = {
      {0, 0x40, 0x02}, {0xFFFF, 0x40, 0x02}, {0, 0, 0x02}, {0, 0x40, 0x06}, {0, 0x40, 0}};
  std::array<SataDevice, std::size(kinds)> drives{};
  for (size_t i = 0; i < drives.size(); ++i) {
    drives[i].identify[76] = kinds[i].capabilities;
    drives[i].identify[78] = kinds[i].features;
    drives[i].identify[128] = kinds[i].security;
    if (i > 0) drives[i].next = &drives[i - 1];
  }
  using Told = std::vector<SataDevice*>;
  SataDeviceListProtocol list{
      &drives.back(), [](SataDevice* drive, const AtaCommand* command) {
        EXPECT_EQ(std::tuple(+command->command, +command->features, +command->sector_count),
                  std::tuple(0xEF, 0x90, 6));
        Global<Told>().push_back(drive);
        return EFI_DEVICE_ERROR;
      }};
  firmware.Install(list);
  DisableDriveSettingsPreservation();
  EXPECT_EQ(Global<Told>(), Told{&drives[0]});
}

}  // namespace
}  // namespace vorn::engine
