// Which class of the toolkit each factory type stands for.
#pragma once

#include "toolkit/controls/control.h"
#include "toolkit/controls/factory_type.h"

namespace vorn::frontend {

// Null for a type that has no control.
toolkit::CControl* CreateNodeWidget(toolkit::FactoryType type, toolkit::CView& parent);

}  // namespace vorn::frontend
