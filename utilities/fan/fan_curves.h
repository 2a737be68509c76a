// Loads the fans' curves into the board's fan controller, switches headers between DC and PWM
// drive, and keeps the fan settings in step with what was loaded.
#pragma once

#include "platform/protocols/fan_chip.h"
#include "utilities/fan/fan_settings.h"

namespace vorn::utilities {

// The controller's registers, or nothing when the board has none: then writes go nowhere.
class FanChip {
 public:
  explicit FanChip(FanChipProtocol* chip) : chip_(chip) {}

  uint8_t Read(uint8_t bank, uint8_t reg) const;
  void Write(uint8_t bank, uint8_t reg, uint8_t value) const;
  void SetBits(uint8_t bank, uint8_t reg, uint8_t bits) const;
  void ClearBits(uint8_t bank, uint8_t reg, uint8_t bits) const;

 private:
  FanChipProtocol* chip_;
};

// The slope register's value for a duty rise over a temperature span: whole steps per degree and
// eighths. A span of 0 or less, or more than the register holds, gives its limit; a fall gives 0.
uint8_t EncodeFanSlope(int32_t rise, int32_t span);

// Channels are 1 to 4.
void ProgramFanFullSpeed(const FanChip& chip, uint8_t channel);
void ProgramFanSimpleCurve(const FanChip& chip, uint8_t channel, uint32_t t0, uint32_t t1,
                           uint32_t d0);
void ProgramFanTwoSlopeCurve(const FanChip& chip, uint8_t channel, uint32_t t0, uint32_t t1,
                             uint32_t t2, uint32_t d0, uint32_t d1);
// Upper, middle and lower point, each as duty and temperature.
void ProgramFanManualCurve(const FanChip& chip, uint8_t channel, uint32_t upper_duty,
                           uint32_t upper_temperature, uint32_t middle_duty,
                           uint32_t middle_temperature, uint32_t lower_duty,
                           uint32_t lower_temperature);

// Loads the record's curve for the profile. On the chassis channels a Manual curve with fan-off
// lets the fan stop below its lower point.
void ProgramFanChannel(const FanChip& chip, uint8_t channel, const FanCurveSet& record,
                       FanProfile profile, bool fan_off);
template <uint8_t kChannel>
void ProgramFanChannelOf(const FanChip& chip, const FanCurveSet& record, FanProfile profile,
                         bool fan_off) {
  ProgramFanChannel(chip, kChannel, record, profile, fan_off);
}
inline constexpr auto& ProgramFanChannel1 = ProgramFanChannelOf<1>;
inline constexpr auto& ProgramFanChannel2 = ProgramFanChannelOf<2>;
inline constexpr auto& ProgramFanChannel3 = ProgramFanChannelOf<3>;
inline constexpr auto& ProgramFanChannel4 = ProgramFanChannelOf<4>;

// By drive index; only kPwm and kDc change anything.
void SetFanDriveMode(uint8_t index, AerixControlMode mode);

// Drives the fan's header as DC (type 0) or PWM (type 1), or in `other` for another type, and
// makes that type's record the fan's active one.
void SelectFanControlType(uint32_t fan_id, uint32_t type,
                          AerixControlMode other = AerixControlMode::kOff);

// Stores the fan's profile choice, and for Manual the curve, in the settings, and loads the chip.
// Without setup's copy of the settings nothing changes.
void ApplyFanCurve(uint32_t fan_id, FanProfile profile, const FanCurve& curve, FanControlType type,
                   bool fan_off);

}  // namespace vorn::utilities
