// The variables that a board has when it leaves the factory. Those that exist are left alone.
#include <array>

#include "platform/protocols/board_variables.h"
#include "platform/protocols/fan_profile_table.h"
#include "platform/protocols/fan_settings.h"
#include "platform/protocols/password_variable.h"
#include "platform/protocols/setup_variables.h"

namespace vorn::board {
namespace {

constexpr SIBoardItemControl kItems{.boot_override_key = 1,
                                    .show_post_prompt = 1,
                                    .reports_master_password = 1,
                                    .internet_update = 1};

// The firmware's network stack leaves the factory off; the internet update turns it on.
constexpr std::array<uint8_t, kNetworkStackVariableSize> kNetworkStackOff{};

constexpr PasswordVariable kNoPasswordsAndLogo{.quiet_boot = QuietBoot::kOn};

// Every fan follows its Standard curve, in the drive that the board detects. The Manual curve
// starts as a gentle ramp.
constexpr AerixFanBlock kFanDefaults{.control_mode = ToUnderlying(AerixControlMode::kDetect),
                                     .profile = static_cast<uint8_t>(FanProfile::kStandard),
                                     .manual_upper_temperature = 70,
                                     .manual_upper_duty = 100,
                                     .manual_middle_temperature = {50, 50},
                                     .manual_middle_duty = {60, 60},
                                     .manual_lower_temperature = {30, 30},
                                     .manual_lower_duty = {30, 40}};
constexpr AerixSettings kAerixDefaults{
    {kFanDefaults, kFanDefaults, kFanDefaults, kFanDefaults, kFanDefaults}};

// Raw duties of 255. DC fans start lower and bend at their second point.
constexpr AerixConfig::FanCurves kStandardCurves{
    .dc = {{30, 50, 70, 75, 80}, {80, 150, 200, 230}},
    .pwm = {{40, 60, 70, 75, 80}, {80, 150, 200, 230}}};
constexpr AerixConfig kAerixConfigDefaults{
    .fans = {kStandardCurves, kStandardCurves, kStandardCurves, kStandardCurves, kStandardCurves},
    .dc_turbo_delta = {10, 10, 10, 5, 5},
    .pwm_turbo_delta = {10, 10, 10, 5, 5},
    .dc_silent_delta = {5, 10, 5, 5, 5},
    .pwm_silent_delta = {5, 10, 5, 5, 5}};

EFI_STATUS Provide(const uefi::VariableKey& key, uint32_t attributes, ByteSpan value) {
  return uefi::VariableExists(key) ? EFI_SUCCESS : uefi::SetVariable(key, attributes, value);
}

}  // namespace

EFI_STATUS StartFactorySettings(EFI_HANDLE) {
  TRY(Provide(kBoardItemControlVariable, uefi::kVolatileBootTime, AsBytes(kItems)));
  TRY(Provide(kAerixVariable, uefi::kPersistentRunTime, AsBytes(kAerixDefaults)));
  TRY(Provide(kAerixConfigVariable, uefi::kPersistentRunTime, AsBytes(kAerixConfigDefaults)));
  TRY(Provide(kNetworkStackVariable, uefi::kPersistentBootTime, AsBytes(kNetworkStackOff)));
  return Provide(kPasswordVariable, uefi::kPersistentBootTime, AsBytes(kNoPasswordsAndLogo));
}

}  // namespace vorn::board
