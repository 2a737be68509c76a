// The ways out of setup and the saves on the way: the exit page's links, Esc and the function keys
// all end here, and each asks first.
#pragma once

#include <cstdint>

#include "platform/protocols/board_forms.h"

namespace vorn::frontend {

using vorn::ExitAction;

void RunExitAction(ExitAction action);
inline void RunExitAction(uint16_t id) { RunExitAction(static_cast<ExitAction>(id)); }

// The function keys of the advanced-mode window, and the confirmation box that the engine's
// prompts open while setup runs.
void BindExitPorts();

}  // namespace vorn::frontend
