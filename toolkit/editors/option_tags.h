// The tags with which a board's forms colour an option, or turn a question into a status line.
#pragma once

#include <optional>
#include <string_view>

#include "graphics/color.h"
#include "toolkit/text/bound_data.h"

namespace vorn::toolkit {

// "[:C LL TTTTTTTT BBBBBBBB]text": a length and two colours, in upper-case hexadecimal.
struct ColorTag {
  std::u16string_view text;  // The first LL characters.
  graphics::Color text_color;
  graphics::Color background;
};
std::optional<ColorTag> ReadColorTag(std::u16string_view option);

// "[:S LL C    ]text" as the third of exactly three options, which is then never offered.
struct StatusTag {
  bool active;  // False with 'N' for the 'S'.
  std::u16string_view text;
  graphics::Color color;
};
std::optional<StatusTag> ReadStatusTag(const OneOfList& list);

}  // namespace vorn::toolkit
