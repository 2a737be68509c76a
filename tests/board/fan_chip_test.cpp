/*
 * Exercises the fan chip model from three sides: pin words through physical memory, registers
 * through the located FanChipProtocol, and the shared object that TheFanChip returns. The fixture
 * starts that object before each test body, so the memory words and the protocol are there to use.
 * Calibration is asked for by installing a protocol, and its results are read back from firmware
 * variables.
 */
#include <gmock/gmock.h>

#include "board/fan_chip/fan_chip_model.h"
#include "platform/hardware/registers.h"
#include "platform/protocols/fan_settings.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::board {
namespace {

using namespace fan_chip;
using testing::ElementsAre;

class FanChip : public test::FirmwareTest {
 protected:
  FanChip() { EXPECT_OK(TheFanChip().Start()); }
};

TEST_F(FanChip, AnswersACalibrationRequestBeforeItsInstallationReturns) {
  // The pin has to be set before the request goes in, because the calibration result depends on
  // it: bit 3 makes the second channel report DC while the others report PWM.
  hardware::WriteMemory<uint32_t>(kPinLevelWord, 1U << 3);  // The first chassis fan in DC drive.
  static constexpr uint8_t kNothing = 0;
  {
    // The installation itself is the request. Nothing runs between it and the reads below, so the
    // variables must be written during the call. The request is withdrawn at the end of this
    // block, while the variables stay.
    const auto request = uefi::Installation::Make(kFanCalibrateRequestGuid, &kNothing);
    ASSERT_OK(request);
    const auto data = uefi::GetVariableAs<FanCalibrateData>(kFanCalibrateDataVariable);
    const auto flags = uefi::GetVariableAs<FanCalibrateFlag>(kFanCalibrateFlagVariable);
    ASSERT_OK(data);
    ASSERT_OK(flags);
    EXPECT_EQ((*data)[0], 40);
    EXPECT_THAT(*flags, ElementsAre(FanCalibration::kPwm, FanCalibration::kDc, FanCalibration::kPwm,
                                    FanCalibration::kPwm));
  }
  const auto detected = uefi::GetVariableAs<SetupHwmFeatures>(kSetupHwmFeaturesVariable);
  ASSERT_OK(detected);
  EXPECT_EQ((*detected)[2], kDetectedPwm);
}

TEST_F(FanChip, ThePinsAndRegistersAreTheChipsOwn) {
  hardware::WriteMemory<uint32_t>(kPinEnableWord, 0x28);
  EXPECT_EQ(hardware::ReadMemory<uint32_t>(kPinEnableWord), 0x28);
  EXPECT_EQ(TheFanChip().PinWord(kPinEnableWord), 0x28);

  auto* chip = uefi::Locate<FanChipProtocol>();
  ASSERT_TRUE(chip);
  uint8_t value = 0;
  // kBanks is the number of banks, so as an index it is the first one out of range.
  EXPECT_EQ(chip->ReadRegister(FanChipModel::kBanks, 0, &value), EFI_INVALID_PARAMETER);
  // The write reports success but has no effect, which the read that follows shows.
  ASSERT_OK(chip->WriteRegister(kReadingBank, kDutyBase, 7));  // A reading cannot be written.
  ASSERT_OK(chip->ReadRegister(kReadingBank, kDutyBase, &value));
  EXPECT_EQ(value, kFullDuty);  // Nothing loaded yet: full speed.
  // Adding kCurveBlock once selects channel 2, as channels count from 1. The curve starts at 70
  // degrees, and no temperature was set here, so the duty rests at its start value of 51. That is
  // a fifth of 255 and gives 1800 * 51 / 255 = 360.
  ASSERT_OK(chip->WriteRegister(kCurveBank, curve::kStartTemperature + kCurveBlock, 70));
  ASSERT_OK(chip->WriteRegister(kCurveBank, curve::kFullSpeedTemperature + kCurveBlock, 90));
  ASSERT_OK(chip->WriteRegister(kCurveBank, curve::kStartDuty + kCurveBlock, 51));
  EXPECT_EQ(TheFanChip().Duty(2), 51);
  EXPECT_EQ(TheFanChip().Speed(2), 1800 * 51 / 255);
}

}  // namespace
}  // namespace vorn::board
