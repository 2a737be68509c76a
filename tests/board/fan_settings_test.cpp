// The fan tools on the whole board: setup's cached settings with the factory's defaults, and the
// chip among the board's other register devices.
#include <gmock/gmock.h>

#include "board/fan_chip/fan_chip_model.h"
#include "engine/flow/exit_actions.h"
#include "engine/variables/setup_values.h"
#include "post/services/setup_services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"
#include "utilities/fan/fan_curves.h"

namespace vorn::test {
namespace {

using namespace fan_chip;
using testing::ElementsAre;
using utilities::Fans;

// The same fans go by several numbers: 14 and 15 in calls such as ApplyFanCurve, 0 and 1 in
// Fans().Active and SetFanDriveMode, while the chip counts its channels from 1.
constexpr uint32_t kCpuFan = 14;
constexpr uint32_t kCha1Fan = 15;
constexpr uint32_t kCha1Pin = 1U << 3;

class BoardFans : public FirmwareTest {
 protected:
  // The order matters: the settings are loaded last, after the board, the setup values and the
  // setup services are up. This is a method and not the constructor because a test calls it again
  // after a power cycle.
  void Start() {
    StartBoard();
    ASSERT_OK(engine::OpenSetupValues());
    post::InstallSetupServices();
    ASSERT_OK(utilities::LoadAerixFanSettings());
  }

  // Channel 1 has its registers at the start of the curve bank and each further channel lies
  // kCurveBlock higher, so channel must be at least 1.
  static uint8_t Curve(uint8_t channel, uint8_t reg) {
    return board::TheFanChip().Register(kCurveBank, reg + kCurveBlock * (channel - 1));
  }
  // Masked to the one pin, so the result is either 0 or kCha1Pin, whatever the other pins hold.
  static uint32_t Pins(uint64_t word) { return board::TheFanChip().PinWord(word) & kCha1Pin; }
};

TEST_F(BoardFans, TheFactoryCurvesLoadIntoTheChipAndTheFansFollow) {
  Start();
  const FanCurveSet& cpu = Fans().Active(0);
  ASSERT_EQ(cpu.control_type, FanControlType::kPwm);
  ASSERT_EQ(cpu.profile, FanProfile::kStandard);
  // The active set supplies the control type and the manual curve, while the standard profile is
  // what gets loaded into the chip.
  utilities::ApplyFanCurve(kCpuFan, FanProfile::kStandard, cpu.manual, cpu.control_type, false);
  EXPECT_EQ(Curve(1, curve::kStartTemperature), 40);
  EXPECT_EQ(Curve(1, curve::kFullSpeedTemperature), 60);
  EXPECT_EQ(Curve(1, curve::kStartDuty), 80);
  EXPECT_EQ(Curve(1, curve::kSlope), 0x46);
  // Taken before the temperature changes, as the baseline. At 60 degrees the chip reaches the
  // full-speed temperature checked above, so the speed must rise.
  const uint16_t warm = board::TheFanChip().Speed(1);
  board::TheFanChip().SetRegister(kReadingBank, kTemperature, 60);
  EXPECT_GT(board::TheFanChip().Speed(1), warm);
}

TEST_F(BoardFans, AManualCurveOnDcDriveIsSavedWithTheSettings) {
  Start();
  // DC drive needs both bits: the enable word hands the pin over, and the level word being set
  // selects DC. PWM leaves the level bit clear.
  utilities::SelectFanControlType(kCha1Fan, ToUnderlying(FanControlType::kDc));
  EXPECT_EQ(Pins(kPinEnableWord), kCha1Pin);
  EXPECT_EQ(Pins(kPinLevelWord), kCha1Pin);
  // Five points, with duty out of 255: 51 is 20%, 77 about 30%, 128 about 50%, 204 is 80% and 255
  // is full.
  const FanCurve curve{{0, 35, 45, 65, 75}, {51, 77, 128, 204, 255}};
  utilities::ApplyFanCurve(kCha1Fan, FanProfile::kManual, curve, FanControlType::kDc, false);
  EXPECT_TRUE(engine::SaveChanges());

  // After this the settings can come only from what SaveChanges stored. Leaks are counted before
  // the board starts again and allocates anew.
  firmware.PowerCycle();
  EXPECT_EQ(firmware.leaked_pool_blocks(), 0);
  Start();
  const FanCurveSet& cha1 = Fans().Active(1);
  EXPECT_EQ(cha1.control_type, FanControlType::kDc);
  EXPECT_EQ(cha1.profile, FanProfile::kManual);
  EXPECT_THAT(cha1.manual.temperature, ElementsAre(0, 35, 45, 65, 75));
  EXPECT_THAT(cha1.manual.duty, ElementsAre(51, 77, 128, 204, 255));
}

TEST_F(BoardFans, TheFanChipOwnsTheDrivePinsAmongTheBoardsDevices) {
  StartBoard();
  // This test starts only the board, so the drive mode has to reach the pins without setup's
  // values or services.
  utilities::SetFanDriveMode(1, AerixControlMode::kDc);
  EXPECT_EQ(Pins(kPinEnableWord), kCha1Pin);
  EXPECT_EQ(Pins(kPinLevelWord), kCha1Pin);
  utilities::SetFanDriveMode(1, AerixControlMode::kPwm);
  EXPECT_EQ(Pins(kPinLevelWord), 0);
}

}  // namespace
}  // namespace vorn::test
