// When the graphical setup starts, the text controls of dates and numbers stop drawing and only
// follow their refresh, so that nothing of them reaches the screen under the graphical pages.
#pragma once

namespace vorn::post {

// A member of SetupUiStartHook. It stays in force for the rest of the run.
void InstallTextControlRefreshHandlers();

// Whether it has run: date and numeric controls then draw nothing, and a numeric control takes
// only its refresh ticks.
bool TextControlsRefreshOnly();

}  // namespace vorn::post
