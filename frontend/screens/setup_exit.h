// The ways out of setup and the saves on the way: the exit page's links, Esc and the function keys
// all end here, and each asks first.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/protocols/board_forms.h"

namespace vorn::frontend {

using vorn::ExitAction;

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
