// The controls that the setup data marks as lists or as commands rather than settings.
#pragma once

#include <span>

#include "frontend/menu/page_lookup.h"

namespace vorn::frontend {

// Whether it stands for one row for each entry of a list.
bool IsListControl(const engine::ControlInfo& control);

// The drop-downs that delete a boot or a driver option.
bool IsDeleteQuestion(const engine::ControlInfo& control);

// A copy of a list control for each of the entries that there are now: the places of the boot,
// driver and legacy orders, the language, the boot-now entries, the legacy groups, the drives, the
// health reports and the other drivers' form sets. Empty for a list of another kind.
std::vector<ControlPtr> ExpandSpecialControl(const engine::ControlInfo& control);

// What a page shows for the control: the entries of a list, a delete question with the options of
// the moment, or the control itself.
std::vector<ControlPtr> PrepareControlRows(const ControlPtr& control);

// Whether rows prepared again would show and act as the rows prepared before: the same controls,
// or copies of them with the same IFR, strings and defaults.
bool SameRows(std::span<const ControlPtr> before, std::span<const ControlPtr> now);

// Whether it is the first page of its form set, which stands for the form set in lists.
bool IsFirstOfFormSet(const engine::PageInfo& page);

// Carries out the command that a link stands for. True when that was all: its page is not opened.
bool RunControlSpecialAction(const engine::ControlInfo& control);

}  // namespace vorn::frontend
