/*
 * Turns setup's cached settings, the detection and calibration variables and the sensor offset
 * into fan curve sets, and checks the result. Each fixture test first writes its inputs into
 * aerix, config or a variable, then calls LoadAerixFanSettings, then reads the shared table behind
 * Fans(). Inputs written after the load would not be seen until the next one. The last two tests
 * need no firmware and call the clamping and duty conversion functions directly.
 */
#include <cstring>

#include <gmock/gmock.h>

#include "tests/utilities/fan/fan_fixture.h"

namespace vorn::utilities {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

using FanSettings = FanTest;

// This is the set of the control type the fan ended up with; Fans().Record reaches the PWM or DC
// set whichever of them is active.
FanCurveSet& ActiveOf(size_t fan) { return Fans().Active(fan); }

TEST_F(FanSettings, ControlModeSetsTypeAndProfile) {
  struct Case {
    AerixControlMode mode;
    bool detected_pwm;
    FanControlType type;
    FanProfile profile;
  };
  // Detection decides the type only for kOff and kDetect, while kPwm and kDc win over a contrary
  // detection. kOff also replaces the chosen turbo profile with full speed.
  const Case cases[] = {
      {AerixControlMode::kOff, true, FanControlType::kPwm, FanProfile::kFullSpeed},
      {AerixControlMode::kOff, false, FanControlType::kDc, FanProfile::kFullSpeed},
      {AerixControlMode::kDetect, true, FanControlType::kPwm, FanProfile::kTurbo},
      {AerixControlMode::kDetect, false, FanControlType::kDc, FanProfile::kTurbo},
      {AerixControlMode::kPwm, false, FanControlType::kPwm, FanProfile::kTurbo},
      {AerixControlMode::kDc, true, FanControlType::kDc, FanProfile::kTurbo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.detected_pwm);
    SetupHwmFeatures features{};
    // Detection is stored per fan at the byte its kFans entry names, so only fan 1 is affected
    // here.
    features[kFans[1].features_byte] = c.detected_pwm ? kDetectedPwm : 0;
    ASSERT_OK(
        uefi::SetVariable(kSetupHwmFeaturesVariable, uefi::kVolatileBootTime, AsBytes(features)));
    aerix.fans[1] = {.control_mode = ToUnderlying(c.mode),
                     .profile = static_cast<uint8_t>(FanProfile::kTurbo)};
    ASSERT_OK(LoadAerixFanSettings());
    EXPECT_EQ(ActiveOf(1).control_type, c.type);
    EXPECT_EQ(ActiveOf(1).profile, c.profile);
    // The profile belongs to the fan and not to one type, so the DC record carries it even when
    // PWM is active.
    EXPECT_EQ(Fans().Record(1, FanControlType::kDc).profile, c.profile);
  }
}

// The features variable is never written here. The load must still succeed, and detect mode falls
// back to DC.
TEST_F(FanSettings, WithoutDetectionEveryDetectedFanIsDc) {
  ASSERT_OK(LoadAerixFanSettings());
  for (size_t fan = 0; fan < kFans.size(); ++fan) {
    EXPECT_EQ(ActiveOf(fan).control_type, FanControlType::kDc);
    EXPECT_EQ(ActiveOf(fan).minimum_duty, kDcMinimumDuty);
  }
}

TEST_F(FanSettings, CalibrationCountsOnlyForTheTypeItWasMeasuredIn) {
  DetectAllAsPwm();
  // The values are percentages: 40 percent of 255 is the duty 102 expected below.
  const FanCalibrateData data{40, 40, 40, 40};
  // Every fan is detected as PWM, so only fans 0 and 3 have a matching measurement. Fan 1 was
  // measured as DC and fan 2 not at all, and both keep the default minimum.
  const FanCalibrateFlag flags{FanCalibration::kPwm, FanCalibration::kDc, FanCalibration::kNone,
                               FanCalibration::kPwm};
  ASSERT_OK(uefi::SetVariable(kFanCalibrateDataVariable, uefi::kVolatileBootTime, AsBytes(data)));
  ASSERT_OK(uefi::SetVariable(kFanCalibrateFlagVariable, uefi::kVolatileBootTime, AsBytes(flags)));
  ASSERT_OK(LoadAerixFanSettings());
  EXPECT_EQ(ActiveOf(0).minimum_duty, 102);
  EXPECT_EQ(ActiveOf(1).minimum_duty, kPwmMinimumDuty);
  EXPECT_EQ(ActiveOf(2).minimum_duty, kPwmMinimumDuty);
  EXPECT_EQ(ActiveOf(3).minimum_duty, 102);
  EXPECT_EQ(ActiveOf(4).minimum_duty, kPwmMinimumDuty);  // The pump is never calibrated.
  // The manual duties in aerix are 0, so the calibrated minimum shows through as the first duty.
  EXPECT_EQ(ActiveOf(0).manual.duty[0], 102);
}

TEST_F(FanSettings, PresetCurvesComeFromTheConfigurationAndItsDeltas) {
  DetectAllAsPwm();
  // Five temperatures come with only four duties, because the last point is fixed at 255. These
  // duties are raw values, not percentages.
  config.fans[2].pwm = {{40, 50, 60, 70, 80}, {80, 120, 160, 200}};
  for (size_t i = 0; i < AerixConfig::kPoints; ++i) {
    // Turbo subtracts its delta and silent adds its own: the second point, 50, becomes 40 for
    // turbo and 51 for silent. Only temperatures move; the silent duties equal the standard ones.
    config.pwm_turbo_delta[i] = 10;
    config.pwm_silent_delta[i] = static_cast<uint8_t>(i);
  }
  config.pwm_turbo_delta[0] = 50;  // Below zero degrees: it stays at 0.
  ASSERT_OK(LoadAerixFanSettings());
  const FanCurveSet& set = ActiveOf(2);
  EXPECT_THAT(set.standard.temperature, ElementsAre(40, 50, 60, 70, 80));
  EXPECT_THAT(set.standard.duty, ElementsAre(80, 120, 160, 200, 255));
  EXPECT_THAT(set.turbo.temperature, ElementsAre(0, 40, 50, 60, 70));
  EXPECT_THAT(set.silent.temperature, ElementsAre(40, 51, 62, 73, 84));
  EXPECT_THAT(set.silent.duty, ElementsAreArray(set.standard.duty));
  EXPECT_THAT(set.full_speed.temperature, ElementsAre(0, 100, 100, 100, 100));
  EXPECT_THAT(set.full_speed.duty, ElementsAre(255, 255, 255, 255, 255));
}

TEST_F(FanSettings, TheProcessorFansLowerPointsFollowTheSensorOffset) {
  WithTemperatureOffset(10);
  config.fans[0] = {.dc = {{40, 50, 60, 70, 80}, {}}, .pwm = {{40, 50, 60, 70, 80}, {}}};
  // Fan 1 gets the same curves as fan 0, which shows that the offset changes the processor fan
  // alone.
  config.fans[1] = config.fans[0];
  ASSERT_OK(LoadAerixFanSettings());
  const FanCurveSet& pwm = Fans().Record(0, FanControlType::kPwm);
  const FanCurveSet& dc = Fans().Record(0, FanControlType::kDc);
  // The deltas are 0, so the three presets start out equal. The offset of 10 takes the second
  // point from 50 to 40 and leaves the rest.
  for (const FanCurve* curve : {&pwm.standard, &pwm.turbo, &pwm.silent}) {
    EXPECT_THAT(curve->temperature, ElementsAre(40, 40, 60, 70, 80));
  }
  // The silent DC curve moves its third point as well, from 60 to 50.
  EXPECT_THAT(dc.silent.temperature, ElementsAre(40, 40, 50, 70, 80));
  EXPECT_THAT(Fans().Record(1, FanControlType::kPwm).standard.temperature,
              ElementsAre(40, 50, 60, 70, 80));
}

TEST_F(FanSettings, ManualCurvesTakeTheBytesOfTheirOwnType) {
  // In the two-element fields the first value is for DC and the second for PWM. The upper
  // temperature and duty are shared by both types.
  aerix.fans[1] = {.control_mode = ToUnderlying(AerixControlMode::kPwm),
                   .profile = static_cast<uint8_t>(FanProfile::kManual),
                   .manual_upper_temperature = 70,
                   .manual_upper_duty = 100,
                   .manual_middle_temperature = {45, 50},
                   .manual_middle_duty = {50, 60},
                   .manual_lower_temperature = {25, 30},
                   .manual_lower_duty = {20, 40},
                   .fan_off = 1};
  ASSERT_OK(LoadAerixFanSettings());
  const FanCurveSet& pwm = ActiveOf(1);
  EXPECT_EQ(pwm.control_type, FanControlType::kPwm);
  // Stopping the fan is possible only under PWM, so the same fan_off setting reads 0 in the DC
  // record.
  EXPECT_EQ(pwm.fan_off, 1);
  EXPECT_EQ(pwm.fan_off_capable, 1);
  // The middle three points are the user's 30, 50 and 70; the ends are fixed at 0 and 75.
  EXPECT_THAT(pwm.manual.temperature, ElementsAre(0, 30, 50, 70, 75));
  EXPECT_THAT(pwm.manual.duty, ElementsAre(153, 102, 153, 255, 255));
  const FanCurveSet& dc = Fans().Record(1, FanControlType::kDc);
  EXPECT_EQ(dc.fan_off, 0);
  EXPECT_EQ(dc.fan_off_capable, 0);
  EXPECT_THAT(dc.manual.temperature, ElementsAre(0, 25, 45, 70, 75));
  // 50 percent of 255 is 127.5, which rounds up to 128.
  EXPECT_THAT(dc.manual.duty, ElementsAre(51, 51, 128, 255, 255));
  // The pump's manual curve starts at 20 degrees, not at 0.
  EXPECT_EQ(Fans().Record(4, FanControlType::kPwm).manual.temperature[0], 20);
}

TEST_F(FanSettings, TheTableIsInstalledAgainByEveryLoadWithSlotsFourAndFiveEmpty) {
  ASSERT_OK(LoadAerixFanSettings());
  ASSERT_OK(LoadAerixFanSettings());
  // Each load adds a handle instead of replacing the earlier one. The interface located is still
  // the one shared table, so a reader sees the latest load.
  EXPECT_EQ(uefi::HandlesWith<FanProfileTableProtocol>().size(), 2);
  const auto* table = uefi::Locate<FanProfileTableProtocol>();
  ASSERT_EQ(table, &Fans().active_fan_curve_sets);
  const FanCurveSet empty{};
  // The comparison covers every byte of the set, so an empty slot must be zero throughout.
  for (size_t slot : {4, 5}) EXPECT_EQ(0, std::memcmp(&table->sets[slot], &empty, sizeof(empty)));
  // Table slots are not fan indexes: the pump is fan 4 for ActiveOf but sits in slot 6.
  EXPECT_EQ(table->sets[6].fan_id, kPump);
  EXPECT_EQ(Fans().fan_page_fans, 4);
}

TEST_F(FanSettings, WithoutSetupsSettingsEveryFanRunsAtFullSpeed) {
  firmware.Remove<SetupServicesProtocol>();
  // The silent profile must not get through, since the service that would deliver it is gone.
  aerix.fans[0].profile = static_cast<uint8_t>(FanProfile::kSilent);
  ASSERT_OK(LoadAerixFanSettings());
  for (size_t fan = 0; fan < kFans.size(); ++fan) {
    EXPECT_EQ(ActiveOf(fan).profile, FanProfile::kFullSpeed);
  }
}

TEST(ClampManualCurve, KeepsPointsApartAndBelowTheTop) {
  struct Case {
    std::array<uint32_t, 5> in;
    uint32_t base;
    std::array<uint32_t, 5> out;
  };
  // The first point becomes the base and the last is capped at 75. Points pushed together are
  // spread by 5: in the first row upward to 0, 5, 10, in the second downward from 74 to 69 and 64.
  // In the last row the base of 20 lifts the whole curve, the top included, to 35.
  const Case cases[] = {
      {{0, 0, 0, 0, 90}, 0, {0, 0, 5, 10, 75}},
      {{0, 70, 72, 74, 75}, 0, {0, 64, 69, 74, 75}},
      {{9, 30, 50, 70, 75}, 0, {0, 30, 50, 70, 75}},
      {{0, 10, 10, 10, 10}, 20, {20, 20, 25, 30, 35}},
  };
  for (const Case& c : cases) {
    // The clamp works in place on a plain array, so the row is copied first.
    uint32_t t[5] = {c.in[0], c.in[1], c.in[2], c.in[3], c.in[4]};
    ClampManualCurve(t, c.base);
    EXPECT_THAT(t, ElementsAreArray(c.out));
  }
}

// Halves round up: 30 percent is 76.5 and gives 77. A duty of 1 is about 0.4 percent and gives 0,
// so a turning fan can read as 0 percent.
TEST(FanDuty, PercentAndRawRoundToTheNearest) {
  EXPECT_EQ(DutyFromPercent(40), 102);
  EXPECT_EQ(DutyFromPercent(100), 255);
  EXPECT_EQ(DutyFromPercent(30), 77);
  EXPECT_EQ(PercentFromDuty(153), 60);
  EXPECT_EQ(PercentFromDuty(255), 100);
  EXPECT_EQ(PercentFromDuty(1), 0);
}

}  // namespace
}  // namespace vorn::utilities
