#include <gmock/gmock.h>

#include "platform/hardware/registers.h"
#include "tests/utilities/fan/fan_fixture.h"

namespace vorn::utilities {
namespace {

using namespace fan_chip;
using testing::ElementsAre;

class FanCurves : public FanTest {
 protected:
  FanCurves() {
    StartChip();
    config.fans[0].pwm = {{40, 60, 70, 75, 80}, {80, 150, 200, 230}};
  }

  // Bank 0 and bank 2 registers of a channel, from its first.
  uint8_t Curve(uint8_t channel, uint8_t reg) {
    return ChipRegister(kCurveBank, reg + kCurveBlock * (channel - 1));
  }
  uint8_t Second(uint8_t channel, uint8_t reg) {
    return ChipRegister(kSecondSlopeBank, reg + kSecondSlopeBlock * (channel - 1));
  }
  uint8_t Duty(uint8_t channel) { return ChipRegister(kReadingBank, kDutyBase + channel - 1); }
  uint16_t Speed(uint8_t channel) { return board::TheFanChip().Speed(channel); }
  void SetTemperature(uint8_t degrees) {
    board::TheFanChip().SetRegister(kReadingBank, kTemperature, degrees);
  }

  void Apply(uint32_t fan, FanProfile profile) {
    const size_t index = *FanIndexOf(fan);
    const FanCurveSet& active = Fans().Active(index);
    ApplyFanCurve(fan, profile, active.manual, active.control_type, active.fan_off != 0);
  }
};

TEST(FanSlope, WholeStepsAndEighthsPerDegreeWithinTheLimit) {
  struct Case {
    int32_t rise;
    int32_t span;
    uint8_t encoded;
  };
  // 204 over 5 is 40.8 steps per degree: limited, not wrapped to 0x46.
  const Case cases[] = {{175, 20, 0x46}, {100, 8, 0x64}, {255, 16, 0x7F},
                        {204, 5, 0x7F},  {300, 1, 0x7F}, {50, 0, 0x7F},
                        {50, -3, 0x7F},  {0, 10, 0},     {-40, 10, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeFanSlope(c.rise, c.span), c.encoded) << c.rise << " over " << c.span;
  }
}

TEST_F(FanCurves, StandardOnAPwmFanLoadsOneRampAndCommits) {
  DetectAllAsPwm();
  ASSERT_OK(LoadAerixFanSettings());
  Apply(kCpuFan, FanProfile::kStandard);
  EXPECT_EQ(Curve(1, curve::kControl), kFollowCurve);
  EXPECT_EQ(Curve(1, curve::kStartTemperature), 40);
  EXPECT_EQ(Curve(1, curve::kFullSpeedTemperature), 60);
  EXPECT_EQ(Curve(1, curve::kStartDuty), 80);
  EXPECT_EQ(Curve(1, curve::kSlope), 0x46);
  EXPECT_EQ(Second(1, second_slope::kSlope), 0);
  EXPECT_EQ(ChipRegister(kCurveBank, LoadRegister(1)) & kLoadBit, kLoadBit);
  EXPECT_EQ(ChipRegister(kCurveBank, kCommitRegister) & kLoadBit, 0);
  EXPECT_EQ(aerix.fans[0].control_mode, ToUnderlying(AerixControlMode::kPwm));
  EXPECT_EQ(aerix.fans[0].profile, ToUnderlying(FanProfile::kStandard));
}

TEST_F(FanCurves, SilentLoadsCurveTwoAndTurboCurveOne) {
  DetectAllAsPwm();
  config.pwm_silent_delta[0] = 7;
  config.pwm_turbo_delta[0] = 3;
  ASSERT_OK(LoadAerixFanSettings());
  Apply(kCpuFan, FanProfile::kSilent);
  EXPECT_EQ(Curve(1, curve::kStartTemperature), 47);
  EXPECT_EQ(aerix.fans[0].profile, ToUnderlying(FanProfile::kSilent));
  Apply(kCpuFan, FanProfile::kTurbo);
  EXPECT_EQ(Curve(1, curve::kStartTemperature), 37);
  EXPECT_EQ(Fans().Active(0).profile, FanProfile::kTurbo);
}

TEST_F(FanCurves, DcPresetsBendAtTheirSecondPoint) {
  config.fans[1].dc = {{30, 50, 70, 75, 80}, {80, 160, 200, 230}};
  ASSERT_OK(LoadAerixFanSettings());
  SelectFanControlType(kCha1Fan, ToUnderlying(FanControlType::kDc));
  Apply(kCha1Fan, FanProfile::kStandard);
  EXPECT_EQ(Curve(2, curve::kStartTemperature), 30);
  EXPECT_EQ(Curve(2, curve::kFullSpeedTemperature), 70);
  EXPECT_EQ(Curve(2, curve::kSlope), 0x20);  // 4 steps per degree.
  EXPECT_EQ(Second(2, second_slope::kBreakTemperature), 50);
  EXPECT_EQ(Second(2, second_slope::kSlope), 0x80 | 0x06);  // 4.75, less the first slope.
  EXPECT_EQ(aerix.fans[1].control_mode, ToUnderlying(AerixControlMode::kDc));
}

TEST_F(FanCurves, SteepPresetSlopesAreLimitedBeforeTheyAreNarrowed) {
  config.fans[1].dc = {{30, 35, 36, 75, 80}, {0, 204, 200, 230}};
  DetectAllAsPwm();
  config.fans[0].pwm = {{40, 45, 70, 75, 80}, {51, 150, 200, 230}};
  ASSERT_OK(LoadAerixFanSettings());
  Apply(kCpuFan, FanProfile::kStandard);
  EXPECT_EQ(Curve(1, curve::kSlope), 0x7F);
  SelectFanControlType(kCha1Fan, ToUnderlying(FanControlType::kDc));
  Apply(kCha1Fan, FanProfile::kStandard);
  EXPECT_EQ(Curve(2, curve::kSlope), 0x7F);
  EXPECT_EQ(Second(2, second_slope::kSlope), 0x80);
}

TEST_F(FanCurves, ManualCurvesFlattenedInTheMiddleBecomeOneLine) {
  struct Case {
    FanCurve curve;
    uint8_t slope;
    uint8_t second;
  };
  const Case cases[] = {
      // Middle segment steeper than the upper one: one line from lower to upper point.
      {{{0, 30, 40, 70, 75}, {51, 60, 160, 200, 255}}, 0x1C, 0x80},
      // Rising slopes keep their difference.
      {{{0, 30, 50, 60, 75}, {51, 60, 100, 200, 255}}, 0x10, 0x80 | 0x40},
      // An upper segment too steep for the register takes the limit, not its low bits.
      {{{0, 30, 60, 65, 75}, {51, 0, 10, 214, 255}}, 0x02, 0x80 | 0x7D},
  };
  ASSERT_OK(LoadAerixFanSettings());
  for (const Case& c : cases) {
    ApplyFanCurve(kCpuFan, FanProfile::kManual, c.curve, FanControlType::kDc, false);
    EXPECT_EQ(Curve(1, curve::kSlope), c.slope);
    EXPECT_EQ(Second(1, second_slope::kSlope), c.second);
    EXPECT_EQ(Curve(1, curve::kStartTemperature), c.curve.temperature[1]);
    EXPECT_EQ(Curve(1, curve::kFullSpeedTemperature), c.curve.temperature[3]);
    EXPECT_EQ(Second(1, second_slope::kBreakTemperature), c.curve.temperature[2]);
    EXPECT_EQ(Curve(1, curve::kControl), kFollowCurve);
  }
}

TEST_F(FanCurves, ManualPointsAreStoredAsDegreesAndPercent) {
  DetectAllAsPwm();
  ASSERT_OK(LoadAerixFanSettings());
  const FanCurve curve{{0, 35, 50, 80, 75}, {153, 100, 178, 140, 255}};
  ApplyFanCurve(kCha1Fan, FanProfile::kManual, curve, FanControlType::kPwm, true);
  const AerixFanBlock& block = aerix.fans[1];
  EXPECT_EQ(block.profile, ToUnderlying(FanProfile::kManual));
  EXPECT_EQ(block.control_mode, ToUnderlying(AerixControlMode::kPwm));
  EXPECT_EQ(block.manual_lower_temperature[1], 35);
  EXPECT_EQ(block.manual_middle_temperature[1], 50);
  EXPECT_EQ(block.manual_upper_temperature, 75);
  EXPECT_EQ(block.manual_lower_duty[1], 60);  // Raised to the minimum duty.
  EXPECT_EQ(block.manual_middle_duty[1], 70);
  EXPECT_EQ(block.manual_upper_duty, 100);  // Below the minimum duty.
  EXPECT_EQ(block.fan_off, 1);
  EXPECT_THAT(Fans().Record(1, FanControlType::kPwm).manual.duty,
              ElementsAre(153, 100, 178, 140, 255));
  // A chassis fan that may stop keeps its lower temperature in the control register.
  EXPECT_EQ(Curve(2, curve::kControl), 35);
  SetTemperature(30);
  EXPECT_EQ(Speed(2), 0);
  SetTemperature(40);
  EXPECT_GT(Speed(2), 0);
}

TEST_F(FanCurves, ThePumpsManualCurveIsOnlyStored) {
  ASSERT_OK(LoadAerixFanSettings());
  std::array<uint8_t, UINT8_MAX + 1> before;
  for (size_t reg = 0; reg < before.size(); ++reg) before[reg] = ChipRegister(kCurveBank, reg);
  const FanCurve curve{{20, 30, 50, 70, 75}, {153, 153, 180, 220, 255}};
  ApplyFanCurve(kPump, FanProfile::kStandard, curve, FanControlType::kPwm, true);
  EXPECT_EQ(aerix.fans[4].control_mode, ToUnderlying(AerixControlMode::kDetect));
  ApplyFanCurve(kPump, FanProfile::kManual, curve, FanControlType::kPwm, true);
  EXPECT_EQ(aerix.fans[4].control_mode, ToUnderlying(AerixControlMode::kPwm));
  EXPECT_EQ(aerix.fans[4].fan_off, 1);
  EXPECT_EQ(Fans().Active(4).profile, FanProfile::kManual);
  for (size_t reg = 0; reg < before.size(); ++reg) {
    EXPECT_EQ(ChipRegister(kCurveBank, reg), before[reg]) << reg;
  }
}

TEST_F(FanCurves, FullSpeedForgetsTheDriveTypeAndRunsFlatOut) {
  config.fans[1].pwm = {{30, 50, 70, 75, 80}, {80, 160, 200, 230}};
  ASSERT_OK(LoadAerixFanSettings());
  Apply(kCha1Fan, FanProfile::kStandard);
  SetTemperature(30);
  EXPECT_LT(Speed(2), 1800);
  Apply(kCha1Fan, FanProfile::kFullSpeed);
  EXPECT_EQ(aerix.fans[1].control_mode, ToUnderlying(AerixControlMode::kOff));
  EXPECT_EQ(Curve(2, curve::kStartDuty), kFullDuty);
  EXPECT_EQ(Fans().Active(1).profile, FanProfile::kFullSpeed);
  EXPECT_EQ(Speed(2), 1800);
}

TEST_F(FanCurves, SpeedsFollowTheCurveAndTheTemperature) {
  DetectAllAsPwm();
  ASSERT_OK(LoadAerixFanSettings());
  Apply(kCpuFan, FanProfile::kStandard);
  const std::pair<uint8_t, uint8_t> readings[] = {
      {30, 80}, {40, 80}, {48, 150}, {60, 255}, {90, 255}};
  for (const auto& [degrees, duty] : readings) {
    SetTemperature(degrees);
    EXPECT_EQ(Duty(1), duty) << int(degrees);
    EXPECT_EQ(Speed(1), 2400 * duty / 255);
  }
  EXPECT_EQ(ChipRegister(kReadingBank, kSpeedBase), Speed(1) & 0xFF);
  EXPECT_EQ(ChipRegister(kReadingBank, kSpeedBase + 1), Speed(1) >> 8);
}

TEST_F(FanCurves, DriveModesSetTheHeadersPins) {
  const uint32_t enable = hardware::ReadMemory<uint32_t>(kPinEnableWord);
  SetFanDriveMode(0, AerixControlMode::kPwm);
  EXPECT_TRUE(hardware::ReadMemory<uint32_t>(kPinEnableWord) & (1U << 1));
  EXPECT_FALSE(hardware::ReadMemory<uint32_t>(kPinLevelWord) & (1U << 1));
  SetFanDriveMode(5, AerixControlMode::kDc);
  EXPECT_TRUE(hardware::ReadMemory<uint32_t>(kPinLevelWord) & (1U << 2));
  SetFanDriveMode(4, AerixControlMode::kDc);
  EXPECT_FALSE(hardware::ReadMemory<uint32_t>(kPinEnableWord) & (1U << 3));
  SetFanDriveMode(4, AerixControlMode::kPwm);
  const uint32_t level = hardware::ReadMemory<uint32_t>(kPinLevelWord);
  SetFanDriveMode(6, AerixControlMode::kDc);
  SetFanDriveMode(2, AerixControlMode::kDetect);
  EXPECT_EQ(hardware::ReadMemory<uint32_t>(kPinEnableWord), enable);
  EXPECT_EQ(hardware::ReadMemory<uint32_t>(kPinLevelWord), level);
}

TEST_F(FanCurves, SwitchingCha1ToDcSetsItsPinAndStoresTheMode) {
  DetectAllAsPwm();
  ASSERT_OK(LoadAerixFanSettings());
  ASSERT_EQ(Fans().Active(1).control_type, FanControlType::kPwm);
  SelectFanControlType(kCha1Fan, ToUnderlying(FanControlType::kDc));
  EXPECT_TRUE(hardware::ReadMemory<uint32_t>(kPinEnableWord) & (1U << 3));
  EXPECT_TRUE(hardware::ReadMemory<uint32_t>(kPinLevelWord) & (1U << 3));
  EXPECT_EQ(Fans().Active(1).control_type, FanControlType::kDc);
  Apply(kCha1Fan, FanProfile::kManual);
  EXPECT_EQ(aerix.fans[1].control_mode, ToUnderlying(AerixControlMode::kDc));
}

TEST_F(FanCurves, WithoutSetupsSettingsNothingChanges) {
  ASSERT_OK(LoadAerixFanSettings());
  firmware.Remove<SetupServicesProtocol>();
  Apply(kCpuFan, FanProfile::kFullSpeed);
  EXPECT_EQ(Curve(1, curve::kStartDuty), 0);
  EXPECT_EQ(Fans().Active(0).profile, FanProfile::kStandard);
}

}  // namespace
}  // namespace vorn::utilities
