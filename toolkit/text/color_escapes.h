// The colours that escapes inside a text ask for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/color.h"

namespace vorn::toolkit {

struct ColorChange {
  size_t position;  // In the plain text.
  graphics::Color color;
};

struct ColoredText {
  std::u16string plain;
  std::vector<ColorChange> changes;
};

// An escape sets a colour only in the form "attribute;colour;", as in ESC "[1;31;40m".
ColoredText ParseColorEscapes(std::u16string_view text);

}  // namespace vorn::toolkit
