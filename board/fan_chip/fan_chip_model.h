// The board's fan controller: four channels whose duty follows the chip's temperature along the
// curve in their registers, fans whose speed follows the duty, the DC/PWM drive pins, and the
// calibration that setup can ask for.
#pragma once

#include <array>

#include "board/common/register_device.h"
#include "platform/protocols/fan_chip.h"
#include "platform/uefi/event.h"

namespace vorn::board {

class FanChipModel : public RegisterDevice {
 public:
  static constexpr uint8_t kBanks = 3;
  static constexpr uint8_t kStartTemperature = 45;

  FanChipModel();

  EFI_STATUS Start();

  uint8_t Register(uint8_t bank, uint8_t reg) const;
  void SetRegister(uint8_t bank, uint8_t reg, uint8_t value);
  // 0-255, at the chip's temperature. Channels are 1 to 4.
  uint8_t Duty(uint8_t channel) const;
  uint16_t Speed(uint8_t channel) const;
  uint32_t PinWord(uint64_t address) const;

  // What a calibration measures: each fan's lowest duty that keeps it turning, in percent, and
  // how its header is driven now.
  void Calibrate() const;

 private:
  std::optional<uint64_t> Read(const RegisterAccess& access) override;
  bool Write(const RegisterAccess& access, uint64_t value) override;

  std::array<std::array<uint8_t, UINT8_MAX + 1>, kBanks> banks_{};
  uint32_t pin_enable_ = 0;
  uint32_t pin_level_ = 0;
  FanChipProtocol interface_{};
  uefi::Installation installation_;
  uefi::Event calibration_request_;
};

FanChipModel& TheFanChip();

}  // namespace vorn::board
