// Measures text, breaks it into lines and draws those in a box.
#pragma once

#include <string_view>

#include "graphics/canvas.h"
#include "toolkit/text/color_escapes.h"

namespace vorn::toolkit {

// These three take text without escapes. The counts are in UTF-16 units, and 0 only for no text.

// As one line, in whole pixels.
int32_t MeasureTextWidth(std::u16string_view text, const graphics::Paint& paint);
// Up to and including the character that reaches the width.
size_t CountFittingChars(std::u16string_view text, const graphics::Paint& paint, float width);
// Whole words with the blanks after them, and no further than a line feed.
size_t CountWrappedLineChars(std::u16string_view text, const graphics::Paint& paint, float width);

// The longest start of the text that fits in `width` with "..." after it, blanks before the dots
// left out; the text itself when it fits.
std::u16string CutWithEllipsis(std::u16string_view text, const graphics::Paint& paint, float width);
// The same, with the ellipsis in place of the middle: the start shows, and twice as much of the
// end.
std::u16string CutMiddleWithEllipsis(std::u16string_view text, const graphics::Paint& paint,
                                     float width);

enum class WrapMode : uint8_t { kOneLineOfWords, kWords, kOneLineOfCharacters, kCharacters };
enum class VerticalPlacement : uint8_t { kTop, kCenter, kBottom };

struct TextLayout {
  void SetLayoutText(std::u16string_view source) { text = ParseColorEscapes(source); }

  float LineHeight() const;
  // Of all the lines that the text needs in the box's width, also in the modes that draw only one.
  float MeasureTextHeight() const;
  void DrawTextLines(graphics::Canvas& canvas) const;

  ColoredText text;
  graphics::Paint paint;
  graphics::Rect box;
  float line_spacing = 1;  // A factor on the text size.
  float line_gap = 0;
  WrapMode wrap_mode = WrapMode::kWords;
  VerticalPlacement vertical_placement = VerticalPlacement::kTop;
};

}  // namespace vorn::toolkit
