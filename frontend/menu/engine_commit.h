// What a committed value or an activation of an engine control does: the value goes into the
// variable cache, the driver that owns the question is told, and the pages follow.
#pragma once

#include "frontend/menu/engine_item.h"

namespace vorn::frontend {

// Whether the control's value widget edits it. Dates and times on a page are shown only: the clock
// has a dialog of its own.
bool IsEditableControl(const engine::ControlInfo& control);

// Whether the prompt is a button that acts: a link, a password or an action, unless it is locked.
bool IsActivatedByPrompt(const engine::ControlInfo& control);

void CommitControlEvent(EngineItem& item, const toolkit::ControlEvent& event);

}  // namespace vorn::frontend
