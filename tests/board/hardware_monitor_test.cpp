// The monitor chip's fan readings on the whole board: the fan chip's channels are read from it.
#include <gmock/gmock.h>

#include "board/fan_chip/fan_chip_model.h"
#include "platform/protocols/board_sensors.h"
#include "platform/protocols/fan_chip.h"
#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using namespace fan_chip;

// Indexed by channel - 1, since the chip counts its channels from 1. The monitor's item numbers go
// up in steps of 2.
constexpr uint16_t kChipFanItems[kChannelCount] = {0x979, 0x97B, 0x97D, 0x97F};
constexpr uint16_t kPumpItem = 0x983;

class HardwareMonitorFans : public FirmwareTest {};

TEST_F(HardwareMonitorFans, FanSpeedsFollowTheFanChip) {
  StartBoard();
  const auto* monitor = uefi::Locate<HwmSensorProtocol>();
  ASSERT_TRUE(monitor);
  board::FanChipModel& chip = board::TheFanChip();
  // Full power from 30 degrees on every channel, and the chip at 60 degrees.
  for (uint8_t channel = 1; channel <= kChannelCount; ++channel) {
    // Offset of the channel's registers in the curve bank: 0 for channel 1, kCurveBlock for
    // channel 2.
    const uint8_t block = kCurveBlock * (channel - 1);
    chip.SetRegister(kCurveBank, block + curve::kControl, kFollowCurve);
    chip.SetRegister(kCurveBank, block + curve::kFullSpeedTemperature, 30);
  }
  // 60 degrees lies above the 30 set for full speed, so every channel turns.
  chip.SetRegister(kReadingBank, kTemperature, 60);
  for (uint8_t channel = 1; channel <= kChannelCount; ++channel) {
    // The second check keeps the first from passing on two zeros.
    EXPECT_EQ(monitor->ReadFanSpeed(kChipFanItems[channel - 1]), chip.Speed(channel));
    EXPECT_GT(chip.Speed(channel), 0);
  }
  // Channel 1's block starts at offset 0, so the plain register numbers address it. With a start
  // at 80 degrees and a start duty of 0, the 60 degrees set above leave the fan standing.
  chip.SetRegister(kCurveBank, curve::kFullSpeedTemperature, 90);
  chip.SetRegister(kCurveBank, curve::kStartDuty, 0);
  chip.SetRegister(kCurveBank, curve::kStartTemperature, 80);
  EXPECT_EQ(monitor->ReadFanSpeed(kChipFanItems[0]), 0) << "a stopped channel reads 0";
  // Shows that a stopped channel on the fan chip does not silence the monitor's other readings.
  EXPECT_GT(monitor->ReadFanSpeed(kPumpItem), 0) << "the pump is not on the fan chip";
}

}  // namespace
}  // namespace vorn::test
