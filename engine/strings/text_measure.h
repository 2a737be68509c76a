// What the text console needs to know about a text: how wide it is, and its colour sequences.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn::engine {

// The text's width in 8-pixel cells of the HII font, times the glyph height of 19.
size_t GetStringGlyphWidth(std::u16string_view text);

// The same in cells.
size_t GetStringCellWidth(std::u16string_view text);

// Forgets the widths that were asked of the font.
void FreeGlyphWidths();

// ESC "[" intensity ";" foreground ";" background "m", of which any number may be missing.
struct ColorEscape {
  std::optional<uint8_t> intensity;
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;  // The number just before the "m".
  size_t length = 0;                  // With the "m".
};

// Nothing unless the text starts with a complete sequence.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);

}  // namespace vorn::engine
