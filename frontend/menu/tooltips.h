// The desktop's one help bubble.
#pragma once

#include <string_view>

#include "toolkit/core/events.h"

namespace vorn::frontend {

// `at` is in screen pixels and `width` in design pixels. It is moved as far as it takes to be
// wholly on the screen.
void ShowTooltip(std::u16string_view text, toolkit::Position at, int32_t width);

// Below the cursor, as wide as the text needs.
void ShowTooltipAtCursor(std::u16string_view text);

void HideTooltip();

}  // namespace vorn::frontend
