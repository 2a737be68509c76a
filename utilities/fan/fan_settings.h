// The fans' curve records: two per fan (DC and PWM drive), rebuilt from the fan settings, the
// calibration results and the board's detection, and the active record of each fan that the
// board's fan driver reads through FanProfileTableProtocol.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/protocols/fan_profile_table.h"
#include "platform/protocols/fan_settings.h"
#include "platform/uefi/protocol.h"

namespace vorn::utilities {

struct FanInfo {
  uint32_t fan_id;
  size_t active_slot;    // In FanProfileTableProtocol.
  size_t features_byte;  // In SetupHWMFeatures.
  bool calibrated;       // FanCalibrateData and FanCalibrateFlag have an entry at the same index.
  bool has_fan_off;      // Its settings block keeps a fan-off flag.
  uint32_t manual_base;  // The Manual curve's first temperature.
};

// By index: the settings block, the calibration entry and the records' order.
inline constexpr std::array<FanInfo, kSettingsFanCount> kFans{{
    {14, 0, 0, true, false, 0},
    {15, 1, 2, true, true, 0},
    {16, 2, 3, true, true, 0},
    {17, 3, 4, true, true, 0},
    {20, 6, 6, false, true, 20},
}};

// The index in kFans, for a fan id that names a fan.
std::optional<size_t> FanIndexOf(uint32_t fan_id);

inline constexpr uint32_t kDcMinimumDuty = 51;
inline constexpr uint32_t kPwmMinimumDuty = 153;
inline constexpr uint32_t kManualTopTemperature = 75;
inline constexpr uint32_t kManualGap = 5;  // Degrees between the Manual curve's points.
inline constexpr uint32_t kFullPower = 255;
inline constexpr uint32_t kFanPageFans = 4;

// Percent and raw duty, rounded to the nearest.
uint32_t DutyFromPercent(uint32_t percent);
uint32_t PercentFromDuty(uint32_t duty);

struct FanTables {
  FanTables();

  FanCurveSet& Record(size_t fan, FanControlType type) {
    return fan_profile_table[2 * fan + (type == FanControlType::kPwm ? 1 : 0)];
  }
  FanCurveSet& Active(size_t fan) { return active_fan_curve_sets.sets[kFans[fan].active_slot]; }

  std::array<FanCurveSet, 2 * kSettingsFanCount> fan_profile_table;  // DC, then PWM, for each fan.
  FanProfileTableProtocol active_fan_curve_sets{};
  uint64_t fan_page_fans = 0;  // How many fans the fan page shows.
  // The table is installed anew by every load; the board's driver may watch for it.
  std::vector<uefi::Installation> installations;
};

FanTables& Fans();

// Rebuilds the records and the active table and installs the table again.
EFI_STATUS LoadAerixFanSettings();

// Keeps a Manual curve's points in order, at least 5 degrees apart and no higher than 75 degrees.
void ClampManualCurve(uint32_t (&temperature)[FanCurve::kPoints], uint32_t base);

}  // namespace vorn::utilities
