// The fan tools on the whole board, where other devices answer for memory around the fan pins.
#include <gmock/gmock.h>

#include "board/fan_chip/fan_chip_model.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"
#include "utilities/fan/fan_curves.h"

namespace vorn::test {
namespace {

using namespace fan_chip;

using BoardFans = FirmwareTest;

TEST_F(BoardFans, TheFanChipOwnsTheDrivePinsAmongTheBoardsDevices) {
  StartBoard();
  constexpr uint32_t kCha1Pin = 1U << 3;
  utilities::SetFanDriveMode(1, AerixControlMode::kDc);
  EXPECT_EQ(board::TheFanChip().PinWord(kPinEnableWord) & kCha1Pin, kCha1Pin);
  EXPECT_EQ(board::TheFanChip().PinWord(kPinLevelWord) & kCha1Pin, kCha1Pin);
  utilities::SetFanDriveMode(1, AerixControlMode::kPwm);
  EXPECT_EQ(board::TheFanChip().PinWord(kPinLevelWord) & kCha1Pin, 0);
}

}  // namespace
}  // namespace vorn::test
