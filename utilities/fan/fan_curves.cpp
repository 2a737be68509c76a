/*
 * Turns fan curves, given as temperature and duty points, into register values of the fan
 * controller, and keeps setup's cached settings and the shared fan tables in step. ApplyFanCurve
 * first updates the settings and tables, then has ProgramFanChannel load the record of the chosen
 * drive type through the routine that fits the profile. SelectFanControlType works apart from
 * that: it switches the header's pins and copies the type's record over the active one, without
 * touching the settings or the curve registers. Channels count from 1, while fan and drive indexes
 * count from 0.
 */
#include "utilities/fan/fan_curves.h"

#include <algorithm>

#include "platform/hardware/registers.h"
#include "utilities/setup_access.h"

namespace vorn::utilities {
namespace {

using namespace fan_chip;

constexpr int32_t kPerMille = 1000;
constexpr int32_t kEighth = kPerMille / 8;

uint8_t CurveRegister(uint8_t channel, uint8_t reg) {
  // Each channel has its own block of registers, so channel 3 lies two blocks after channel 1.
  // Channel 0 would land below the first block, so callers must pass 1 to 4.
  return static_cast<uint8_t>(reg + kCurveBlock * (channel - 1));
}
uint8_t SecondSlopeRegister(uint8_t channel, uint8_t reg) {
  return static_cast<uint8_t>(reg + kSecondSlopeBlock * (channel - 1));
}

void WriteCurve(const FanChip& chip, uint8_t channel, uint8_t reg, uint32_t value) {
  chip.Write(kCurveBank, CurveRegister(channel, reg), static_cast<uint8_t>(value));
}
void WriteSecondSlope(const FanChip& chip, uint8_t channel, uint8_t reg, uint32_t value) {
  chip.Write(kSecondSlopeBank, SecondSlopeRegister(channel, reg), static_cast<uint8_t>(value));
}

// The second slope is kept as its difference from the first, in eight bits.
uint8_t SecondSlope(int32_t difference) {
  // A negative difference keeps its two's complement in the low byte: -8 becomes 0xF8 before the
  // flag is added.
  return static_cast<uint8_t>(static_cast<uint32_t>(difference) | kSlopeFlag);
}

void ClearSecondSlopeTail(const FanChip& chip, uint8_t channel) {
  WriteSecondSlope(chip, channel, second_slope::kReserved15, 0);
  WriteSecondSlope(chip, channel, second_slope::kReserved19, 0);
}

// The chip takes the channel's new values once the commit bit has gone up and down again.
void LoadCurve(const FanChip& chip, uint8_t channel) {
  chip.SetBits(kCurveBank, LoadRegister(channel), kLoadBit);
  chip.SetBits(kCurveBank, kCommitRegister, kLoadBit);
  chip.ClearBits(kCurveBank, kCommitRegister, kLoadBit);
}

int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// The pin of each drive index. Index 4 shares bit 3 with index 1, and DC clears its enable bit.
constexpr uint32_t kDrivePins[] = {1U << 1, 1U << 3, 1U << 4, 1U << 5, 1U << 3, 1U << 2};
constexpr uint8_t kInvertedDriveIndex = 4;

void ChangeWord(uint64_t address, uint32_t set, uint32_t clear) {
  const auto word = hardware::ReadMemory<uint32_t>(address);
  hardware::WriteMemory<uint32_t>(address, (word | set) & ~clear);
}

std::optional<uint8_t> DriveIndexOf(uint32_t fan_id) {
  constexpr std::pair<uint32_t, uint8_t> kDrives[] = {{14, 0}, {15, 1}, {16, 2}, {17, 3}, {20, 5}};
  for (const auto& [id, index] : kDrives) {
    if (id == fan_id) return index;
  }
  return std::nullopt;
}

// The fans that have a channel of their own: the first four.
std::optional<uint8_t> ChannelOf(size_t fan) {
  if (fan >= kChannelCount) return std::nullopt;
  return static_cast<uint8_t>(fan + 1);
}

AerixControlMode ModeOf(FanControlType type) {
  // The result is never kOff or kDetect, so storing it replaces detection by a fixed type.
  return type == FanControlType::kPwm ? AerixControlMode::kPwm : AerixControlMode::kDc;
}

// The Manual curve's points as the settings keep them: degrees, and duties in percent.
void StoreManualPoints(AerixFanBlock& block, const FanCurve& curve, FanControlType type,
                       uint32_t minimum_duty) {
  constexpr uint32_t kWholePercent = 100;
  // This index must match the one in BuildManualCurve: 0 for DC, 1 for PWM. The upper point has no
  // such index, so both types share it. Points 0 and 4 are not stored, since BuildManualCurve
  // makes them anew.
  const size_t kind = type == FanControlType::kPwm ? 1 : 0;
  block.profile = static_cast<uint8_t>(FanProfile::kManual);
  block.manual_lower_temperature[kind] = static_cast<uint8_t>(curve.temperature[1]);
  block.manual_middle_temperature[kind] = static_cast<uint8_t>(curve.temperature[2]);
  block.manual_upper_temperature =
      static_cast<uint8_t>(std::min(curve.temperature[3], kManualTopTemperature));
  block.manual_lower_duty[kind] =
      static_cast<uint8_t>(PercentFromDuty(std::max(curve.duty[1], minimum_duty)));
  block.manual_middle_duty[kind] = static_cast<uint8_t>(PercentFromDuty(curve.duty[2]));
  // An upper duty below the minimum, or above 100 percent, is stored as 100: a duty of 300 comes
  // to 118 percent and is replaced.
  const uint32_t upper = PercentFromDuty(curve.duty[3]);
  block.manual_upper_duty = static_cast<uint8_t>(
      curve.duty[3] >= minimum_duty && upper <= kWholePercent ? upper : kWholePercent);
}

}  // namespace

uint8_t FanChip::Read(uint8_t bank, uint8_t reg) const {
  uint8_t value = 0;
  // A register that cannot be read reads as zero.
  if (chip_) IgnoreError(chip_->ReadRegister(bank, reg, &value));
  return value;
}

void FanChip::Write(uint8_t bank, uint8_t reg, uint8_t value) const {
  // The chip keeps its register as it was; the next read shows that.
  if (chip_) IgnoreError(chip_->WriteRegister(bank, reg, value));
}

void FanChip::SetBits(uint8_t bank, uint8_t reg, uint8_t bits) const {
  Write(bank, reg, Read(bank, reg) | bits);
}

void FanChip::ClearBits(uint8_t bank, uint8_t reg, uint8_t bits) const {
  Write(bank, reg, Read(bank, reg) & ~bits);
}

uint8_t EncodeFanSlope(int32_t rise, int32_t span) {
  // The span is tested before the rise, so two points at the same temperature give the limit even
  // when the duty does not rise.
  if (span <= 0) return kSlopeLimit;
  if (rise <= 0) return 0;
  // Limited before it is narrowed, so that a steep segment cannot wrap to a shallow one.
  const int64_t per_mille = int64_t{rise} * kPerMille / span;
  // A rise of 155 over 40 degrees is 3875 thousandths: 3 whole steps, and 875 / 125 = 7 eighths
  // below them. The remainder is at most 999, so the eighths never exceed 7. Anything finer than
  // an eighth is dropped.
  const int64_t encoded =
      (per_mille / kPerMille << kSlopeFractionBits) | (per_mille % kPerMille / kEighth);
  return static_cast<uint8_t>(std::min<int64_t>(encoded, kSlopeLimit));
}

void ProgramFanFullSpeed(const FanChip& chip, uint8_t channel) {
  WriteCurve(chip, channel, curve::kControl, kFollowCurve);
  WriteCurve(chip, channel, curve::kStartDuty, kFullDuty);
  WriteSecondSlope(chip, channel, second_slope::kSlope, 0);
  ClearSecondSlopeTail(chip, channel);
}

void ProgramFanSimpleCurve(const FanChip& chip, uint8_t channel, uint32_t t0, uint32_t t1,
                           uint32_t d0) {
  WriteCurve(chip, channel, curve::kControl, kFollowCurve);
  WriteCurve(chip, channel, curve::kStartTemperature, t0);
  WriteCurve(chip, channel, curve::kFullSpeedTemperature, t1);
  WriteCurve(chip, channel, curve::kStartDuty, d0);
  // The unsigned differences become signed here: a t1 of 60 with a t0 of 70 gives a span of -10,
  // which EncodeFanSlope answers with its limit, and not a span of four billion degrees.
  WriteCurve(chip, channel, curve::kSlope,
             EncodeFanSlope(Signed(kFullPower - d0), Signed(t1 - t0)));
  WriteCurve(chip, channel, curve::kReserved, 0);
  // A difference left by an earlier two-slope curve would bend this line, so it is cleared.
  WriteSecondSlope(chip, channel, second_slope::kSlope, 0);
  ClearSecondSlopeTail(chip, channel);
  LoadCurve(chip, channel);
}

void ProgramFanTwoSlopeCurve(const FanChip& chip, uint8_t channel, uint32_t t0, uint32_t t1,
                             uint32_t t2, uint32_t d0, uint32_t d1) {
  // Cleared at the start and set near the end, so that an old difference does not stand beside the
  // new first slope.
  WriteSecondSlope(chip, channel, second_slope::kSlope, 0);
  WriteCurve(chip, channel, curve::kControl, kFollowCurve);
  WriteCurve(chip, channel, curve::kStartTemperature, t0);
  WriteCurve(chip, channel, curve::kFullSpeedTemperature, t2);
  WriteCurve(chip, channel, curve::kStartDuty, d0);
  const uint8_t first = EncodeFanSlope(Signed(d1 - d0), Signed(t1 - t0));
  WriteCurve(chip, channel, curve::kSlope, first);
  WriteCurve(chip, channel, curve::kReserved, 0);
  WriteSecondSlope(chip, channel, second_slope::kBreakTemperature, t1);
  WriteSecondSlope(chip, channel, second_slope::kReserved13, 0);
  const uint8_t second = EncodeFanSlope(Signed(kFullPower - d1), Signed(t2 - t1));
  WriteSecondSlope(chip, channel, second_slope::kSlope, SecondSlope(second - first));
  ClearSecondSlopeTail(chip, channel);
  LoadCurve(chip, channel);
}

void ProgramFanManualCurve(const FanChip& chip, uint8_t channel, uint32_t upper_duty,
                           uint32_t upper_temperature, uint32_t middle_duty,
                           uint32_t middle_temperature, uint32_t lower_duty,
                           uint32_t lower_temperature) {
  const auto slope = [](uint32_t d0, uint32_t t0, uint32_t d1, uint32_t t1) {
    return EncodeFanSlope(Signed(d1 - d0), Signed(t1 - t0));
  };
  int32_t first = slope(lower_duty, lower_temperature, middle_duty, middle_temperature);
  const int32_t upper = slope(middle_duty, middle_temperature, upper_duty, upper_temperature);
  int32_t second = upper - first;
  // A curve that would flatten after its middle point is drawn as one straight line.
  if (first > upper && upper_temperature > lower_temperature) {
    // Take a lower duty of 100 at 40 degrees, a middle of 180 at 50 and an upper of 200 at 70. The
    // first part climbs 8 steps per degree and the second 1, so one line replaces both: 100 over
    // 30 degrees, or 3 steps and 2 eighths. The break temperature is still written below, but with
    // a difference of 0 it bends nothing.
    first = slope(lower_duty, lower_temperature, upper_duty, upper_temperature);
    second = 0;
  }

  WriteSecondSlope(chip, channel, second_slope::kSlope, 0);
  WriteCurve(chip, channel, curve::kStartTemperature, lower_temperature);
  WriteCurve(chip, channel, curve::kFullSpeedTemperature, upper_temperature);
  WriteCurve(chip, channel, curve::kStartDuty, lower_duty);
  const uint8_t kept = chip.Read(kCurveBank, CurveRegister(channel, curve::kSlope)) & kSlopeFlag;
  WriteCurve(chip, channel, curve::kSlope, kept | static_cast<uint32_t>(first));
  WriteSecondSlope(chip, channel, second_slope::kBreakTemperature, middle_temperature);
  WriteSecondSlope(chip, channel, second_slope::kReserved13, 0);
  WriteSecondSlope(chip, channel, second_slope::kSlope, SecondSlope(second));
  ClearSecondSlopeTail(chip, channel);
  LoadCurve(chip, channel);
}

void ProgramFanChannel(const FanChip& chip, uint8_t channel, const FanCurveSet& record,
                       FanProfile profile, bool fan_off) {
  switch (profile) {
    case FanProfile::kStandard:
    case FanProfile::kSilent:
    case FanProfile::kTurbo: {
      const FanCurve& c = *record.CurveOf(profile);
      if (record.control_type == FanControlType::kDc) {
        // DC presets use three points: they bend at the second and reach full power at the third.
        // PWM presets use two and reach full power at the second, so the later points of a PWM
        // preset do not get to the chip.
        ProgramFanTwoSlopeCurve(chip, channel, c.temperature[0], c.temperature[1], c.temperature[2],
                                c.duty[0], c.duty[1]);
      } else {
        ProgramFanSimpleCurve(chip, channel, c.temperature[0], c.temperature[1], c.duty[0]);
      }
      return;
    }
    case FanProfile::kManual: {
      const FanCurve& c = record.manual;
      ProgramFanManualCurve(chip, channel, c.duty[3], c.temperature[3], c.duty[2], c.temperature[2],
                            c.duty[1], c.temperature[1]);
      // The processor's channel always follows its curve; a chassis fan may stop below it.
      const bool stops = channel != 1 && fan_off;
      // ProgramFanManualCurve leaves the control register alone, so it is set here in both cases,
      // with the lower point's temperature when the fan may stop.
      WriteCurve(chip, channel, curve::kControl, stops ? c.temperature[1] : kFollowCurve);
      return;
    }
    case FanProfile::kFullSpeed: ProgramFanFullSpeed(chip, channel); return;
  }
}

void SetFanDriveMode(uint8_t index, AerixControlMode mode) {
  if (index >= std::size(kDrivePins)) return;
  const uint32_t pin = kDrivePins[index];
  if (mode == AerixControlMode::kDc) {
    if (index == kInvertedDriveIndex) {
      ChangeWord(kPinEnableWord, 0, pin);
    } else {
      // Apart from index 4, the enable bit is set in both modes, and the level bit alone tells DC
      // (set) from PWM (cleared).
      ChangeWord(kPinEnableWord, pin, 0);
      ChangeWord(kPinLevelWord, pin, 0);
    }
  } else if (mode == AerixControlMode::kPwm) {
    ChangeWord(kPinEnableWord, pin, 0);
    ChangeWord(kPinLevelWord, 0, pin);
  }
}

void SelectFanControlType(uint32_t fan_id, uint32_t type, AerixControlMode other) {
  const std::optional<uint8_t> drive = DriveIndexOf(fan_id);
  const std::optional<size_t> fan = FanIndexOf(fan_id);
  if (!drive || !fan) return;
  const auto pwm = ToUnderlying(FanControlType::kPwm);
  const auto dc = ToUnderlying(FanControlType::kDc);
  SetFanDriveMode(*drive, type == pwm  ? AerixControlMode::kPwm
                          : type == dc ? AerixControlMode::kDc
                                       : other);
  FanTables& tables = Fans();
  // The active set is a copy, so it is replaced as a whole when the type changes. A type that is
  // neither 0 nor 1 takes the DC record, whatever `other` did to the pins.
  tables.Active(*fan) =
      tables.Record(*fan, type == pwm ? FanControlType::kPwm : FanControlType::kDc);
}

void ApplyFanCurve(uint32_t fan_id, FanProfile profile, const FanCurve& curve, FanControlType type,
                   bool fan_off) {
  const FanChip chip(uefi::Locate<FanChipProtocol>());
  const std::optional<size_t> fan = FanIndexOf(fan_id);
  const Result<MutableByteSpan> cached = FindCachedVariable(kAerixVariable);
  if (!fan || !cached || cached->size() < sizeof(AerixSettings)) return;
  // This points into setup's cached bytes, so each assignment to `block` changes the cached
  // settings in place. The size test above keeps the access within them.
  auto& block = reinterpret_cast<AerixSettings*>(cached->data())->fans[*fan];
  FanTables& tables = Fans();
  FanCurveSet& active = tables.Active(*fan);
  const std::optional<uint8_t> channel = ChannelOf(*fan);
  if (!channel && profile != FanProfile::kManual) return;  // That fan has only a Manual curve.

  // The other profiles must replace a stored kOff here, because BuildFan takes kOff as full speed
  // whatever the stored profile says. Full speed sets that mode below and leaves the stored
  // profile number as it was.
  if (profile != FanProfile::kFullSpeed) block.control_mode = ToUnderlying(ModeOf(type));
  active.profile = profile;
  // The processor's fan cannot be stopped, and DC drive cannot stop a fan.
  const bool stops = kFans[*fan].has_fan_off && type == FanControlType::kPwm && fan_off;
  if (profile == FanProfile::kManual) {
    if (kFans[*fan].has_fan_off && type == FanControlType::kPwm) {
      block.fan_off = active.fan_off = fan_off ? 1 : 0;
    }
    // The channel is loaded from the type's record and not from the active copy, so a curve put
    // only in `active` would not reach the chip.
    tables.Record(*fan, type).manual = active.manual = curve;
    StoreManualPoints(block, curve, type, active.minimum_duty);
  } else if (profile == FanProfile::kFullSpeed) {
    block.control_mode = ToUnderlying(AerixControlMode::kOff);
  } else {
    block.profile = static_cast<uint8_t>(profile);
  }
  // Presets come from the record, so `curve` matters only for Manual. A fan without a channel has
  // its settings changed but no curve register written.
  if (channel) ProgramFanChannel(chip, *channel, tables.Record(*fan, type), profile, stops);
}

}  // namespace vorn::utilities
