#include "board/fan_chip/fan_chip_model.h"

#include <algorithm>

#include "platform/base/global.h"
#include "platform/protocols/fan_settings.h"

namespace vorn::board {
namespace {

using namespace fan_chip;

// Full speed of the fan on each channel, RPM: the processor's, then the chassis fans.
constexpr uint16_t kTopSpeed[kChannelCount] = {2400, 1800, 1800, 1800};
// The lowest duty that keeps each fan turning, percent.
constexpr FanCalibrateData kStallDuty = {40, 25, 25, 30};
// What the board found on its headers: PWM fans on the processor's, the chassis and the pump's.
constexpr SetupHwmFeatures kDetected = {1, 0, 1, 1, 1, 0, 1};

// The drive pin of each channel's header; all start in PWM drive.
constexpr uint32_t kChannelPins[kChannelCount] = {1U << 1, 1U << 3, 1U << 4, 1U << 5};
constexpr uint32_t kPumpPin = 1U << 2;

constexpr uint8_t kSlopeMask = 0x7F;
constexpr uint8_t kSignBit = 0x40;
constexpr int32_t kEighths = 8;
constexpr uint8_t kSpeedBytes = 2;
constexpr unsigned kByteBits = 8;

int32_t SevenBitSigned(uint8_t value) {
  const int32_t low = value & kSlopeMask;
  return (low & kSignBit) ? low - (kSlopeMask + 1) : low;
}

}  // namespace

FanChipModel::FanChipModel() {
  banks_[kReadingBank][kTemperature] = kStartTemperature;
  for (uint32_t pin : kChannelPins) pin_enable_ |= pin;
  pin_enable_ |= kPumpPin;
}

FanChipModel& TheFanChip() { return Global<FanChipModel>(); }

EFI_STATUS FanChipModel::Start() {
  interface_.ReadRegister = [](uint8_t bank, uint8_t reg, uint8_t* value) {
    if (bank >= kBanks || !value) return EFI_INVALID_PARAMETER;
    *value = TheFanChip().Register(bank, reg);
    return EFI_SUCCESS;
  };
  interface_.WriteRegister = [](uint8_t bank, uint8_t reg, uint8_t value) {
    if (bank >= kBanks) return EFI_INVALID_PARAMETER;
    TheFanChip().SetRegister(bank, reg, value);
    return EFI_SUCCESS;
  };
  TRY(uefi::SetVariable(kSetupHwmFeaturesVariable, uefi::kVolatileBootTime, AsBytes(kDetected)));
  // The request is answered before its installation returns, so setup can read the results.
  calibration_request_ =
      TRY(uefi::Event::OnProtocol(kFanCalibrateRequestGuid, [] { TheFanChip().Calibrate(); }));
  TRY(Attach());
  installation_ = TRY(uefi::Install(interface_));
  return EFI_SUCCESS;
}

uint8_t FanChipModel::Register(uint8_t bank, uint8_t reg) const {
  if (bank == kReadingBank && reg >= kDutyBase && reg < kDutyBase + kChannelCount) {
    return Duty(static_cast<uint8_t>(reg - kDutyBase + 1));
  }
  if (bank == kReadingBank && reg >= kSpeedBase && reg < kSpeedBase + kSpeedBytes * kChannelCount) {
    const uint8_t offset = reg - kSpeedBase;
    const uint16_t speed = Speed(static_cast<uint8_t>(offset / kSpeedBytes + 1));
    return static_cast<uint8_t>(offset % kSpeedBytes ? speed >> kByteBits : speed);
  }
  return banks_[bank][reg];
}

void FanChipModel::SetRegister(uint8_t bank, uint8_t reg, uint8_t value) {
  // The readings are the chip's own, all but the temperature, which the board feeds in.
  const bool reading = bank == kReadingBank && reg != kTemperature;
  if (!reading) banks_[bank][reg] = value;
}

uint8_t FanChipModel::Duty(uint8_t channel) const {
  const auto curve = [&](uint8_t reg) {
    return banks_[kCurveBank][reg + kCurveBlock * (channel - 1)];
  };
  const auto second = [&](uint8_t reg) {
    return banks_[kSecondSlopeBank][reg + kSecondSlopeBlock * (channel - 1)];
  };
  const int32_t temperature = banks_[kReadingBank][kTemperature];
  const uint8_t control = curve(curve::kControl);
  // Without the follow bit the control register holds the temperature below which the fan stops.
  if (!(control & kFollowCurve) && temperature < control) return 0;

  const int32_t start = curve(curve::kStartTemperature);
  const int32_t full = curve(curve::kFullSpeedTemperature);
  if (temperature >= full) return kFullDuty;
  int32_t duty = curve(curve::kStartDuty);
  if (temperature > start) {
    const int32_t slope = curve(curve::kSlope) & kSlopeMask;
    const uint8_t second_slope = second(second_slope::kSlope);
    const int32_t bend = second(second_slope::kBreakTemperature);
    const bool bends = (second_slope & kSlopeFlag) && bend > start && temperature > bend;
    const int32_t straight = (bends ? bend : temperature) - start;
    duty += slope * straight / kEighths;
    if (bends) duty += (slope + SevenBitSigned(second_slope)) * (temperature - bend) / kEighths;
  }
  return static_cast<uint8_t>(std::clamp<int32_t>(duty, 0, kFullDuty));
}

uint16_t FanChipModel::Speed(uint8_t channel) const {
  return static_cast<uint16_t>(kTopSpeed[channel - 1] * Duty(channel) / kFullDuty);
}

uint32_t FanChipModel::PinWord(uint64_t address) const {
  return address == kPinEnableWord ? pin_enable_ : pin_level_;
}

void FanChipModel::Calibrate() const {
  FanCalibrateFlag flags{};
  for (uint8_t channel = 0; channel < kChannelCount; ++channel) {
    const bool dc = (pin_level_ & kChannelPins[channel]) != 0;
    flags[channel] = dc ? FanCalibration::kDc : FanCalibration::kPwm;
  }
  // Calibration runs again at the next start when its results are missing.
  IgnoreError(
      uefi::SetVariable(kFanCalibrateDataVariable, uefi::kPersistentBootTime, AsBytes(kStallDuty)));
  // And when its flags are missing.
  IgnoreError(
      uefi::SetVariable(kFanCalibrateFlagVariable, uefi::kPersistentBootTime, AsBytes(flags)));
}

std::optional<uint64_t> FanChipModel::Read(const RegisterAccess& access) {
  if (access.space != RegisterSpace::kMemory) return std::nullopt;
  if (access.address == kPinEnableWord || access.address == kPinLevelWord) {
    return PinWord(access.address);
  }
  return std::nullopt;
}

bool FanChipModel::Write(const RegisterAccess& access, uint64_t value) {
  if (access.space != RegisterSpace::kMemory) return false;
  if (access.address == kPinEnableWord) {
    pin_enable_ = static_cast<uint32_t>(value);
  } else if (access.address == kPinLevelWord) {
    pin_level_ = static_cast<uint32_t>(value);
  } else {
    return false;
  }
  return true;
}

EFI_STATUS StartFanChip(EFI_HANDLE) { return TheFanChip().Start(); }

}  // namespace vorn::board
