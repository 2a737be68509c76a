// The one place to which every widget of every menu tree reports.
#pragma once

#include "frontend/menu/menu_item.h"

namespace vorn::frontend {

void HandleControlEvent(MenuItemDescriptor& descriptor, toolkit::ControlEvent& event);

}  // namespace vorn::frontend
