// The tuning wizard over the advanced mode: F11, two questions, the board's estimate, and the
// profile applied with a save.
#include "frontend/screens/tuning_wizard.h"

#include <gmock/gmock.h>

#include "board/forms/setup_values.h"
#include "frontend/menu/menu_tree.h"
#include "platform/base/text.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/tuning_profile.h"
#include "platform/uefi/protocol.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/desktop.h"
#include "utilities/setup_access.h"

namespace vorn::test {
namespace {

using frontend::MenuNode;

// The wizard's nodes that a user touches.
constexpr frontend::ItemId kWizardRoot = frontend::tuning_wizard::kRoot;
constexpr frontend::ItemId kConfigurationNext = frontend::tuning_wizard::kConfigurationNext;
constexpr frontend::ItemId kGaming = frontend::tuning_wizard::kGamingAndMedia;
constexpr frontend::ItemId kScenarioNext = frontend::tuning_wizard::kScenarioNext;
constexpr frontend::ItemId kWaterCooler = frontend::tuning_wizard::kWaterCooler;
constexpr frontend::ItemId kCoolerNext = frontend::tuning_wizard::kCoolerNext;
constexpr frontend::ItemId kCpuGain = frontend::tuning_wizard::kCpuGain;
constexpr frontend::ItemId kDramGain = frontend::tuning_wizard::kDramGain;
constexpr frontend::ItemId kEstimateCancel = frontend::tuning_wizard::kEstimateCancel;
constexpr frontend::ItemId kEstimateNext = frontend::tuning_wizard::kEstimateNext;

class TuningWizard : public SetupOnBoard {
 protected:
  static bool WizardShown() { return ShownTree() && ShownTree()->id() == kWizardRoot; }

  static std::pair<uint8_t, uint8_t> CachedChoices() {
    const auto setup = utilities::FindCachedVariable(kSetupVariable);
    if (!setup) return {0xFF, 0xFF};
    return {(*setup)[setup_offset::kTuningScenario], (*setup)[setup_offset::kTuningCooler]};
  }

  // F11, then the two choices up to the estimate.
  void ChooseGamingAndWater() {
    Press(ScanKey(SCAN_F11));
    ASSERT_TRUE(WizardShown());
    // The summary waits behind the spinner at the first opening.
    firmware.processor().RunFor(std::chrono::seconds(2));
    SaveScreenshot(firmware.display(), "tuning_wizard_summary");
    Click(kConfigurationNext);
    Click(kGaming);
    Click(kScenarioNext);
    Click(kWaterCooler);
    SaveScreenshot(firmware.display(), "tuning_wizard_cooler");
    Click(kCoolerNext);
  }
};

TEST_F(TuningWizard, ShowsTheBoardsEstimateAndCancelChangesNothing) {
  EnterSetup();
  const auto before = CachedChoices();
  ChooseGamingAndWater();
  EXPECT_EQ(TextOf(kCpuGain), "24% up\n");
  EXPECT_EQ(TextOf(kDramGain), "28% up\n");
  SaveScreenshot(firmware.display(), "tuning_wizard_estimate");
  // The estimate is worked out from the choices, which do not stay in the settings.
  EXPECT_EQ(CachedChoices(), before);

  Click(kEstimateCancel);
  EXPECT_FALSE(WizardShown());
  EXPECT_EQ(CachedChoices(), before);
  EXPECT_TRUE(frontend::IsShown(frontend::AdvancedModeTree()));
}

TEST_F(TuningWizard, YesAppliesTheProfileSavesAndLeavesSetup) {
  EnterSetup();
  ChooseGamingAndWater();
  Click(kEstimateNext);
  // The question's Yes is left of its No, which has the focus.
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  ASSERT_TRUE(
      firmware.processor().RunUntil([] { return !toolkit::CDesktop::GetInstance().IsOpen(); }));

  const Bytes stored = firmware.variables().Get(kSetupVariable);
  ASSERT_GE(stored.size(), sizeof(board::SetupValues));
  const auto& values = *reinterpret_cast<const board::SetupValues*>(stored.data());
  EXPECT_EQ(values.tuning_scenario, static_cast<uint8_t>(TuningScenario::kGamingAndMedia));
  EXPECT_EQ(values.tuning_cooler, static_cast<uint8_t>(TuningCooler::kWater));
  EXPECT_EQ(values.core_ratio, 43);
  EXPECT_EQ(values.memory_profile, 2);
}

// A profile that the board refuses is said so; the settings stay as they were and the wizard
// stays open.
TEST_F(TuningWizard, ARefusedProfileIsToldAndKeepsTheWizardAndTheSettings) {
  EnterSetup();
  auto* profile = uefi::Locate<TuningProfileProtocol>();
  ASSERT_NE(profile, nullptr);
  const ScopedValue refuse(profile->Apply, +[] { return EFI_DEVICE_ERROR; });
  const auto before = CachedChoices();
  ChooseGamingAndWater();
  Click(kEstimateNext);
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_THAT(ShownTexts(), testing::Contains(testing::HasSubstr("did not apply the tuning")));
  SaveScreenshot(firmware.display(), "tuning_wizard_refused");
  Press(kEnterKey);
  EXPECT_TRUE(WizardShown());
  EXPECT_EQ(CachedChoices(), before);
  EXPECT_TRUE(toolkit::CDesktop::GetInstance().IsOpen());
}

TEST_F(TuningWizard, WithoutTheBoardsProfilesTheEstimateKeepsItsOwnText) {
  EnterSetup({"tuning_profile"});
  ChooseGamingAndWater();
  EXPECT_EQ(TextOf(kCpuGain), " 28% up");
  EXPECT_EQ(TextOf(kDramGain), "50% up");
}

}  // namespace
}  // namespace vorn::test
