// The tuning wizard: a pop-up that asks what the computer is used for and which cooler it has,
// shows the board's estimate of the gain, and applies the board's overclocking profile.
#pragma once

#include <cstdint>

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

}  // namespace vorn::frontend
