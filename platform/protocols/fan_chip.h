// The board's fan controller: four channels that follow a temperature along the curve that setup
// loads into them, and the pins that switch each header between DC and PWM drive.
#pragma once

#include "platform/uefi/abi/types.h"

struct FanChipProtocol {
  static constexpr EFI_GUID kGuid = "6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"_guid;

  void* reserved[4];
  EFI_STATUS (*ReadRegister)(uint8_t bank, uint8_t reg, uint8_t* value);
  EFI_STATUS (*WriteRegister)(uint8_t bank, uint8_t reg, uint8_t value);
};
static_assert(sizeof(FanChipProtocol) == 6 * sizeof(void*));

namespace vorn::fan_chip {

inline constexpr uint8_t kChannelCount = 4;

// Bank 0 holds a block of eight registers per channel, bank 2 one of sixteen.
inline constexpr uint8_t kCurveBank = 0;
inline constexpr uint8_t kSecondSlopeBank = 2;
inline constexpr uint8_t kCurveBlock = 8;
inline constexpr uint8_t kSecondSlopeBlock = 16;

namespace curve {  // Bank 0, from the channel's block.
inline constexpr uint8_t kControl = 0x60;
inline constexpr uint8_t kStartTemperature = 0x61;
inline constexpr uint8_t kFullSpeedTemperature = 0x62;
inline constexpr uint8_t kStartDuty = 0x63;
inline constexpr uint8_t kSlope = 0x64;
inline constexpr uint8_t kReserved = 0x65;
}  // namespace curve

namespace second_slope {  // Bank 2, from the channel's block.
inline constexpr uint8_t kBreakTemperature = 0x10;
inline constexpr uint8_t kSlope = 0x11;
inline constexpr uint8_t kReserved13 = 0x13;
inline constexpr uint8_t kReserved15 = 0x15;
inline constexpr uint8_t kReserved19 = 0x19;
}  // namespace second_slope

// The control register's value while the channel follows its curve.
inline constexpr uint8_t kFollowCurve = 0x80;
// In the slope registers: eighths of a duty step per degree in bits 0-2, whole steps above.
inline constexpr uint8_t kSlopeFractionBits = 3;
inline constexpr uint8_t kSlopeLimit = 0x7F;
inline constexpr uint8_t kSlopeFlag = 0x80;  // In the second slope: it is in use.
inline constexpr uint8_t kFullDuty = 0xFF;

// Bit 7 of a channel's load register, then of the commit register, makes the chip take the curve.
inline constexpr uint8_t kLoadBit = 0x80;
inline constexpr uint8_t kCommitRegister = 0x0A;
constexpr uint8_t LoadRegister(uint8_t channel) {
  return channel < 4 ? 0x14 + channel : 0x1A + channel;
}

// The board's own readings, in bank 1: the temperature that the channels follow, and each
// channel's duty and speed.
inline constexpr uint8_t kReadingBank = 1;
inline constexpr uint8_t kTemperature = 0x00;
inline constexpr uint8_t kDutyBase = 0x08;   // One byte per channel.
inline constexpr uint8_t kSpeedBase = 0x10;  // Two bytes per channel, RPM, low byte first.

// The drive pins: a bit per header in the enable and the level word.
inline constexpr uint64_t kPinEnableWord = 0xFEC30000;
inline constexpr uint64_t kPinLevelWord = 0xFEC30008;

}  // namespace vorn::fan_chip
