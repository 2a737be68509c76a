// The title of a setup page: the path of pages down to it, on one line.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/controls/control.h"

namespace vorn::frontend {

inline constexpr std::u16string_view kPageTitleSeparator = u" \\ ";

// The path as it fits in `width` pixels: the pages nearest the top give way to "..." first,
// and the page itself is cut at its end only when it alone is too long.
std::u16string FitPagePath(std::u16string_view path, const graphics::Paint& paint, int32_t width);

// A label that shows its text through FitPagePath, so that it never wraps onto the rows below.
toolkit::CControl& MakePageTitle(toolkit::CView& parent);

}  // namespace vorn::frontend
