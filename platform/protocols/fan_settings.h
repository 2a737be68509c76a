// The fan settings that setup keeps for the board's fan driver, and the calibration results and
// detection bytes that the board leaves for setup.
#pragma once

#include <array>

#include "platform/protocols/board_variables.h"

namespace vorn {

inline constexpr size_t kSettingsFanCount = 5;  // The four headers of the fan page and the pump.
inline constexpr size_t kCalibratedFanCount = 4;

// One fan's block of `Aerix`. The Manual curve's three free points are kept per control type.
struct [[gnu::packed]] AerixFanBlock {
  uint8_t control_mode;  // AerixControlMode.
  uint8_t profile;       // Standard, Silent, Turbo or Manual.
  uint8_t reserved2[6];
  uint8_t speed_limit;  // (value + 1) x 100 RPM; 0 sets none.
  uint8_t manual_upper_temperature;
  uint8_t manual_upper_duty;             // Percent.
  uint8_t manual_middle_temperature[2];  // DC, then PWM.
  uint8_t manual_middle_duty[2];         // Percent, DC then PWM.
  uint8_t manual_lower_temperature[2];
  uint8_t manual_lower_duty[2];
  uint8_t fan_off;  // Chassis fans only.
  uint8_t reserved20[2];
};
static_assert(sizeof(AerixFanBlock) == 22);

enum class AerixControlMode : uint8_t {
  kOff = 0,  // No control: the fan runs at full speed.
  kDetect = 1,
  kPwm = 2,
  kDc = 3,
};

struct [[gnu::packed]] AerixSettings {
  AerixFanBlock fans[kSettingsFanCount];
};
static_assert(sizeof(AerixSettings) == 110);

inline constexpr uefi::VariableKey kAerixVariable{u"Aerix", kSetupGuid};

// The Standard curve of each fan and the shared offsets of the Turbo and Silent curves.
struct [[gnu::packed]] AerixConfig {
  static constexpr size_t kPoints = 5;

  struct [[gnu::packed]] StandardCurve {
    uint8_t temperature[kPoints];
    uint8_t duty[kPoints - 1];  // The last point is full power.
  };
  struct [[gnu::packed]] FanCurves {
    StandardCurve dc;
    StandardCurve pwm;
  };

  FanCurves fans[kSettingsFanCount];
  uint8_t dc_turbo_delta[kPoints];  // Taken from the temperatures.
  uint8_t pwm_turbo_delta[kPoints];
  uint8_t dc_silent_delta[kPoints];  // Added to the temperatures.
  uint8_t pwm_silent_delta[kPoints];
};
static_assert(sizeof(AerixConfig) == 110);

inline constexpr uefi::VariableKey kAerixConfigVariable{u"AerixConfig", kSetupGuid};

// Each fan's lowest duty that keeps it turning, in percent, as the calibration measured it.
inline constexpr uefi::VariableKey kFanCalibrateDataVariable{
    u"FanCalibrateData", "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid};
using FanCalibrateData = std::array<uint8_t, kCalibratedFanCount>;

// How each fan was calibrated.
inline constexpr uefi::VariableKey kFanCalibrateFlagVariable{u"FanCalibrateFlag", kSetupGuid};
enum class FanCalibration : uint32_t { kNone = 0, kPwm = 1, kDc = 2 };
using FanCalibrateFlag = std::array<FanCalibration, kCalibratedFanCount>;

// What the board detected on each header, by the header's byte.
inline constexpr uefi::VariableKey kSetupHwmFeaturesVariable{u"SetupHWMFeatures", kSetupGuid};
inline constexpr size_t kHwmFeatureCount = 7;
inline constexpr uint8_t kDetectedPwm = 1;
using SetupHwmFeatures = std::array<uint8_t, kHwmFeatureCount>;

// Installed without an interface, it asks the board's fan driver to calibrate every fan.
inline constexpr EFI_GUID kFanCalibrateRequestGuid = "11E1E16E-6536-45B2-B4BD-1BD92C0516DC"_guid;

}  // namespace vorn
