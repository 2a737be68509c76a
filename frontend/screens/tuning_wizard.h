// The tuning wizard: a pop-up that asks what the computer is used for and which cooler it has,
// shows the board's estimate of the gain, and applies the board's overclocking profile.
#pragma once

#include <cstdint>

#include "frontend/screens/wizard_layout.h"

namespace vorn::frontend {

enum class WizardPart : uint8_t { kTuning, kRaid };

// Opens the wizard over the screen that is shown, and returns when it is closed. Applying a
// profile, creating a RAID volume or enabling RAID mode saves the settings and ends setup with a
// reset.
void OpenTuningWizard(WizardPart part = WizardPart::kTuning);

// F11: the wizard opens over the advanced mode's window, and over nothing else.
void TuningWizardHotKey();

// The pointer rests on a button that opens the wizard (true), or has left it (false).
void TuningWizardButtonPointer(bool over);

// The ids of the tuning wizard's items, by which its tests find them.
namespace tuning_wizard {

enum Item : ItemId {
  kRoot = 0xD000 + wizard::kItemOffset,
  kTitle = 0xD004 + wizard::kItemOffset,
  kPartTabs,
  kTuningTab,
  kTuningSection = 0xD009 + wizard::kItemOffset,
  kConfigurationPage,
  kStepRail,
  kFirstStep,  // The four step labels follow it.
  kCpuText = 0xD811,
  kDramText,
  kSpinner,
  kConfigurationCancel,
  kConfigurationNext,
  kScenarioPage,
  kScenarioPrompt,
  kDailyComputing = 0xD822,
  kGamingAndMedia,
  kScenarioCancel,
  kScenarioNext,
  kCoolerPage,
  kCoolerHeading,
  kCoolerPrompt,
  kBoxCooler = 0xD835,
  kTowerCooler,
  kWaterCooler,
  kNotSureCooler,
  kCoolerCancel,
  kCoolerBack,
  kCoolerNext,
  kEstimatePage,
  kEstimateHeading,
  kCpuPerformance,
  kCpuGain,
  kDramPerformance,
  kDramGain,
  kNotice,
  kEstimateCancel = 0xD84B,
  kEstimateBack,
  kEstimateNext,
};

}  // namespace tuning_wizard

}  // namespace vorn::frontend
