// Drawing into the text screen's active buffer. The caller marks the rows and flushes.
#pragma once

#include <string_view>

#include "post/text/text_screen.h"

namespace vorn::post {

// As a text's attribute, it leaves the cells the colours that they have.
inline constexpr uint8_t kKeepAttribute = 0;

struct CellRect {
  size_t column = 0;
  size_t row = 0;
  size_t width = 0;
  size_t height = 0;
};

enum class TextAlignment : uint8_t { kCenter, kLeft, kRight };

struct FrameStyle {
  bool box = false;
  bool shadow = false;
};

// Obeys colour sequences, and runs on into the next row.
void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute);

// `end` is the column after the span. Only a centred text is cut to it.
void DrawAlignedString(size_t start, size_t end, size_t row, TextAlignment alignment,
                       std::u16string_view text, uint8_t attribute);

// The area's height is the most lines that are drawn.
void DrawWrappedText(CellRect area, std::u16string_view text, uint8_t attribute);

// Spares the screen's last row and last column.
void FillRect(CellRect area, uint8_t attribute);

// A single line along the area's edge, in the colours that the cells have.
void DrawBox(CellRect area);

void DrawFrame(CellRect area, uint8_t attribute, FrameStyle style);

// White on black.
void PutCharAt(char16_t character, size_t cell_index);

}  // namespace vorn::post
