/*
 * Builds the curves of every fan, in a DC and a PWM version, from setup's cached settings, the
 * configured standard curves and what was measured on the board. LoadAerixFanSettings reads all
 * inputs first, has BuildFan fill both records of each fan and copy the one in use to the active
 * set, and then installs the active sets as a protocol. The FanTables constructor gives the
 * records their defaults before that, and BuildFan relies on it, since it sets the minimum duty of
 * just one type. Fans() gives access to the shared tables.
 */
#include "utilities/fan/fan_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/global.h"
#include "platform/protocols/board_sensors.h"
#include "utilities/setup_access.h"

namespace vorn::utilities {
namespace {

// The monitor's register that holds how far the processor's sensor reads above the die.
constexpr uint16_t kTemperatureOffsetRegister = 0x8290;

constexpr FanCurve kFullSpeedCurve{{0, 100, 100, 100, 100},
                                   {kFullPower, kFullPower, kFullPower, kFullPower, kFullPower}};

// Setup's cached copy, or zeros when setup has none: every fan then runs at full speed.
template <PlainData T>
T CachedSettings(const uefi::VariableKey& key) {
  T value{};
  // A copy that is too short counts as missing, so T is never partly filled; a longer one gives
  // its first sizeof(T) bytes.
  if (const auto cached = FindCachedVariable(key); cached && cached->size() >= sizeof(T)) {
    std::memcpy(&value, cached->data(), sizeof(T));
  }
  return value;
}

// A monitor that is missing or will not answer reads as no offset.
uint8_t ReadTemperatureOffset() {
  auto* monitor = uefi::Locate<HwmRegisterProtocol>();
  if (!monitor) return 0;
  return ReadHwmRegister(*monitor, kTemperatureOffsetRegister).ValueOr(0);
}

// What the fan settings are built from, besides the settings themselves.
struct Measurements {
  std::optional<FanCalibrateData> calibration;
  FanCalibrateFlag flags{};
  std::optional<SetupHwmFeatures> features;
  uint8_t temperature_offset = 0;
};

Measurements ReadMeasurements() {
  Measurements found;
  if (auto data = uefi::GetVariableAs<FanCalibrateData>(kFanCalibrateDataVariable)) {
    found.calibration = *data;
  }
  found.flags = uefi::GetVariableAs<FanCalibrateFlag>(kFanCalibrateFlagVariable).ValueOr({});
  if (auto features = uefi::GetVariableAs<SetupHwmFeatures>(kSetupHwmFeaturesVariable)) {
    found.features = *features;
  }
  found.temperature_offset = ReadTemperatureOffset();
  return found;
}

// A temperature below zero degrees means none: it stays at 0.
uint32_t Lower(uint32_t temperature, uint32_t by) {
  // The test comes first because the subtraction is unsigned: 5 lowered by 8 gives 0, not a huge
  // number.
  return temperature > by ? temperature - by : 0;
}

FanControlType ControlTypeOf(size_t fan, AerixControlMode mode, const Measurements& found) {
  if (mode == AerixControlMode::kPwm) return FanControlType::kPwm;
  // A fan at full speed has kOff here, yet its type still decides which record becomes active, so
  // it follows detection too. A fixed DC mode ignores a detected PWM fan.
  const bool detects = mode == AerixControlMode::kOff || mode == AerixControlMode::kDetect;
  const bool detected_pwm =
      found.features && (*found.features)[kFans[fan].features_byte] == kDetectedPwm;
  return detects && detected_pwm ? FanControlType::kPwm : FanControlType::kDc;
}

uint32_t MinimumDutyOf(size_t fan, FanControlType type, const Measurements& found) {
  const bool pwm = type == FanControlType::kPwm;
  const FanCalibration wanted = pwm ? FanCalibration::kPwm : FanCalibration::kDc;
  // The measured value counts only if it was taken in the drive type now in use; otherwise the
  // fixed minimum applies. A measured 20 percent becomes a duty of 51.
  if (kFans[fan].calibrated && found.calibration && found.flags[fan] == wanted) {
    return DutyFromPercent((*found.calibration)[fan]);
  }
  return pwm ? kPwmMinimumDuty : kDcMinimumDuty;
}

// The Standard curve, and Turbo and Silent moved from it by the shared deltas.
void BuildPresetCurves(FanCurveSet& record, const AerixConfig::StandardCurve& standard,
                       const uint8_t (&turbo_delta)[AerixConfig::kPoints],
                       const uint8_t (&silent_delta)[AerixConfig::kPoints]) {
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    // These duties are used as they are, unlike the Manual ones, which are stored in percent. The
    // last point gets full power instead of a configured duty.
    const uint32_t duty = i + 1 < FanCurve::kPoints ? standard.duty[i] : kFullPower;
    record.standard.temperature[i] = standard.temperature[i];
    // With a standard point of 60 degrees, a turbo delta of 10 and a silent delta of 5, Turbo
    // reaches the same duty at 50 and Silent at 65.
    record.turbo.temperature[i] = Lower(standard.temperature[i], turbo_delta[i]);
    record.silent.temperature[i] = standard.temperature[i] + silent_delta[i];
    record.standard.duty[i] = record.turbo.duty[i] = record.silent.duty[i] = duty;
  }
}

// The processor fan's sensor reads high by the offset, so its curves' lower points move down.
void ApplyTemperatureOffset(FanCurveSet& record, std::initializer_list<size_t> points,
                            uint8_t offset) {
  for (FanCurve* curve : {&record.standard, &record.turbo, &record.silent}) {
    for (size_t i : points) curve->temperature[i] = Lower(curve->temperature[i], offset);
  }
}

void BuildManualCurve(FanCurveSet& record, const AerixFanBlock& block) {
  const size_t type = record.control_type == FanControlType::kPwm ? 1 : 0;
  // The settings hold only the three inner points. The first point comes from the record, so its
  // base and minimum duty must be set before this runs.
  record.manual = {{record.manual_base, block.manual_lower_temperature[type],
                    block.manual_middle_temperature[type], block.manual_upper_temperature,
                    kManualTopTemperature},
                   {record.minimum_duty, DutyFromPercent(block.manual_lower_duty[type]),
                    DutyFromPercent(block.manual_middle_duty[type]),
                    DutyFromPercent(block.manual_upper_duty), kFullPower}};
}

void BuildFan(FanTables& tables, size_t fan, const AerixFanBlock& block, const AerixConfig& config,
              const Measurements& found) {
  const auto mode = static_cast<AerixControlMode>(block.control_mode);
  const FanControlType type = ControlTypeOf(fan, mode, found);
  FanCurveSet& dc = tables.Record(fan, FanControlType::kDc);
  FanCurveSet& pwm = tables.Record(fan, FanControlType::kPwm);

  const auto profile =
      mode == AerixControlMode::kOff ? FanProfile::kFullSpeed : FanProfile{block.profile};
  dc.profile = pwm.profile = profile;
  dc.fan_off = 0;
  pwm.fan_off = kFans[fan].has_fan_off ? block.fan_off : 0;
  // The other type's record keeps the minimum duty that it last had.
  tables.Record(fan, type).minimum_duty = MinimumDutyOf(fan, type, found);

  const AerixConfig::FanCurves& standard = config.fans[fan];
  BuildPresetCurves(dc, standard.dc, config.dc_turbo_delta, config.dc_silent_delta);
  BuildPresetCurves(pwm, standard.pwm, config.pwm_turbo_delta, config.pwm_silent_delta);
  // Only the first fan is corrected, at the points that ProgramFanChannel loads after the start
  // point: two for a DC preset and one for PWM.
  if (fan == 0) {
    ApplyTemperatureOffset(dc, {1, 2}, found.temperature_offset);
    ApplyTemperatureOffset(pwm, {1}, found.temperature_offset);
  }
  BuildManualCurve(dc, block);
  BuildManualCurve(pwm, block);

  for (FanCurveSet* record : {&dc, &pwm}) {
    ClampManualCurve(record->manual.temperature, record->manual_base);
  }
  // Copied last, since the active set does not follow later changes to the record.
  tables.Active(fan) = tables.Record(fan, type);
}

}  // namespace

std::optional<size_t> FanIndexOf(uint32_t fan_id) {
  const auto found = std::ranges::find(kFans, fan_id, &FanInfo::fan_id);
  if (found == kFans.end()) return std::nullopt;
  return static_cast<size_t>(found - kFans.begin());
}

uint32_t DutyFromPercent(uint32_t percent) {
  constexpr float kRaw = 255.0F;
  constexpr float kHundred = 100.0F;
  constexpr float kHalf = 0.5F;
  // Adding a half before the cut rounds to the nearest: 50 percent is 127.5 and gives 128, which
  // PercentFromDuty turns back into 50. Nothing is limited, so 120 percent gives 306.
  return static_cast<uint32_t>(static_cast<float>(percent) * kRaw / kHundred + kHalf);
}

uint32_t PercentFromDuty(uint32_t duty) {
  constexpr float kRaw = 255.0F;
  constexpr float kHundred = 100.0F;
  constexpr float kHalf = 0.5F;
  return static_cast<uint32_t>(static_cast<float>(duty) * kHundred / kRaw + kHalf);
}

FanTables::FanTables() {
  for (size_t fan = 0; fan < kFans.size(); ++fan) {
    for (FanControlType type : {FanControlType::kDc, FanControlType::kPwm}) {
      const bool pwm = type == FanControlType::kPwm;
      Record(fan, type) = {
          .fan_id = kFans[fan].fan_id,
          .control_type = type,
          .fan_off_capable = pwm && kFans[fan].has_fan_off ? uint8_t{1} : uint8_t{0},
          .full_speed = kFullSpeedCurve,
          .manual_base = kFans[fan].manual_base,
          .minimum_duty = pwm ? kPwmMinimumDuty : kDcMinimumDuty};
    }
  }
}

FanTables& Fans() { return Global<FanTables>(); }

EFI_STATUS LoadAerixFanSettings() {
  const Measurements found = ReadMeasurements();
  const auto settings = CachedSettings<AerixSettings>(kAerixVariable);
  const auto config = CachedSettings<AerixConfig>(kAerixConfigVariable);

  FanTables& tables = Fans();
  tables.active_fan_curve_sets.sets[0] = {};
  tables.fan_page_fans = kFanPageFans;
  for (size_t fan = 0; fan < kFans.size(); ++fan) {
    BuildFan(tables, fan, settings.fans[fan], config, found);
  }
  // TRY returns a failed install to the caller, with the tables already filled by then.
  tables.installations.push_back(TRY(uefi::Install(tables.active_fan_curve_sets)));
  return EFI_SUCCESS;
}

// Raises the points in one pass, then caps them from the top down, since each cap depends on the
// point above. With a base of 20, a gap of 5 and a top above 60, points 1 to 3 at 10, 80 and 60
// first become 20, 80 and 60; then point 2 is cut to 55 and point 1 stays at 20.
void ClampManualCurve(uint32_t (&temperature)[FanCurve::kPoints], uint32_t base) {
  temperature[0] = base;
  for (uint32_t i = 1; i < FanCurve::kPoints; ++i) {
    temperature[i] = std::max(temperature[i], base + kManualGap * (i - 1));
  }
  // The caps win over the lower bounds. Unsigned, so a cap below 5 degrees leaves the point.
  temperature[4] = std::min(temperature[4], kManualTopTemperature);
  temperature[3] = std::min(temperature[3], temperature[4]);
  temperature[2] = std::min(temperature[2], temperature[3] - kManualGap);
  temperature[1] = std::min(temperature[1], temperature[2] - kManualGap);
}

}  // namespace vorn::utilities
