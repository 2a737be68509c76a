// The reference board's setup pages.
#pragma once

#include "tools/forms/forms.h"

namespace vorn::board {

tools::forms::FormSet BoardFormSet();

}  // namespace vorn::board
