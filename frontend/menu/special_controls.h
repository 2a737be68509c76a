// The controls that the setup data marks as lists or as commands rather than settings.
#pragma once

#include "frontend/menu/page_lookup.h"

namespace vorn::frontend {

// Whether it stands for one row for each entry of a list.
bool IsListControl(const engine::ControlInfo& control);

// Carries out the command that a link stands for. True when that was all: its page is not opened.
bool RunControlSpecialAction(const engine::ControlInfo& control);

}  // namespace vorn::frontend
