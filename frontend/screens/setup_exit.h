// The ways out of setup and the saves on the way: the exit page's links, Esc and the function keys
// all end here, and each asks first.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn::frontend {

// The ids that the exit page's links carry.
enum class ExitAction : uint16_t {
  kSaveAndExit = 1,
  kExitWithoutSaving = 2,
  kSaveValues = 3,
  kLoadPreviousValues = 4,
  kLoadOptimizedDefaults = 5,
  kSaveUserDefaults = 6,
  kRestoreUserDefaults = 7,
  kSaveAndReset = 9,
  kResetWithoutSaving = 10,
  kOpenFlashUtility = 0x27,
};

void RunExitAction(ExitAction action);
inline void RunExitAction(uint16_t id) { RunExitAction(static_cast<ExitAction>(id)); }

// Yes or No over the window. Esc is No.
bool AskInDialog(std::u16string_view title, std::u16string_view message);
// One Ok button; Esc answers it, too.
void TellInDialog(std::u16string_view title, std::u16string_view message);

// The function keys of the advanced-mode window, and the confirmation box that the engine's
// prompts open while setup runs.
void BindExitPorts();

}  // namespace vorn::frontend
