// The board's overclocking profiles, as the tuning wizard asks for them.
#include "platform/protocols/tuning_profile.h"

#include <gmock/gmock.h>

#include "board/forms/setup_values.h"
#include "platform/uefi/protocol.h"
#include "tests/utilities/board_fakes.h"

namespace vorn::board {

EFI_STATUS StartTuningProfile(EFI_HANDLE image);

namespace {

using test::FakeSetupServices;

class TuningProfiles : public test::FirmwareTest {
 protected:
  TuningProfiles() {
    setup[kSetupVariable] = Bytes(kSetupVariableSize, 0);
    EXPECT_OK(StartTuningProfile(nullptr));
    profiles = uefi::Locate<TuningProfileProtocol>();
  }

  void Choose(TuningScenario scenario, uint8_t cooler) {
    setup[kSetupVariable][setup_offset::kTuningScenario] = static_cast<uint8_t>(scenario);
    setup[kSetupVariable][setup_offset::kTuningCooler] = cooler;
  }

  const SetupValues& Values() {
    return *reinterpret_cast<const SetupValues*>(setup[kSetupVariable].data());
  }

  FakeSetupServices& setup = FakeSetupServices::Current();
  TuningProfileProtocol* profiles = nullptr;
};

TEST_F(TuningProfiles, BiggerCoolersAndGamesGainMore) {
  firmware.Install(setup.table);
  ASSERT_NE(profiles, nullptr);
  const auto gains = [&](TuningScenario scenario, TuningCooler cooler) {
    Choose(scenario, static_cast<uint8_t>(cooler));
    return std::pair{profiles->Estimate(TuningProfileProtocol::kProcessor),
                     profiles->Estimate(TuningProfileProtocol::kMemory)};
  };
  using enum TuningScenario;
  using enum TuningCooler;
  const auto box = gains(kDailyComputing, kBox);
  const auto water = gains(kDailyComputing, kWater);
  const auto gaming_water = gains(kGamingAndMedia, kWater);
  EXPECT_GT(box.first, 0);
  EXPECT_LT(box.first, gains(kDailyComputing, kTower).first);
  EXPECT_LT(gains(kDailyComputing, kTower).first, water.first);
  EXPECT_LT(water.second, gaming_water.second);
  EXPECT_EQ(gains(kDailyComputing, kNotSure), box);
  EXPECT_EQ(gains(kNone, kBox), box);
  // Values that no button gives are read as the most careful choice.
  Choose(static_cast<TuningScenario>(9), 200);
  EXPECT_EQ(profiles->Estimate(TuningProfileProtocol::kProcessor), box.first);
}

TEST_F(TuningProfiles, ApplyingPutsTheProfileIntoTheCachedSettings) {
  firmware.Install(setup.table);
  Choose(TuningScenario::kGamingAndMedia, static_cast<uint8_t>(TuningCooler::kWater));
  ASSERT_OK(profiles->Apply());
  EXPECT_EQ(Values().core_ratio_mode, 1);
  EXPECT_GT(Values().core_ratio, 36);
  EXPECT_EQ(Values().memory_profile, 2);
  EXPECT_EQ(setup[kSetupVariable][setup_offset::kTuningScenario], 2);
}

TEST_F(TuningProfiles, WithoutSetupsCacheNothingIsEstimatedOrApplied) {
  Choose(TuningScenario::kGamingAndMedia, static_cast<uint8_t>(TuningCooler::kWater));
  EXPECT_EQ(profiles->Estimate(TuningProfileProtocol::kProcessor), 0);
  EXPECT_EQ(profiles->Apply(), EFI_NOT_FOUND);
  EXPECT_EQ(Values().core_ratio_mode, 0);
}

}  // namespace
}  // namespace vorn::board
