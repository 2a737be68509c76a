// The centred, framed box that every text-mode dialog is drawn in: a title on its top line, and in
// legend mode a title box above the content and a box of legend lines below it.
#pragma once

#include <string>

#include "post/text/text_drawing.h"

namespace vorn::post {

// What a pop-up line holds decides how it is drawn.
enum class PopupLineKind : uint8_t {
  kPlain,     // Cut with dots to the box, centred on the screen.
  kStripped,  // The same, without colour sequences.
  kEditable,  // The prompt of a text or password field: wrapped inside the box, never cut.
};

// White on blue unless the board's colours say otherwise.
uint8_t PopupAttribute();

class Popup {
 public:
  // Centres the box, frames it and writes the title and the legend. `area` holds the size wanted;
  // afterwards it is where the box went, within the screen.
  void Draw();

  // One line on the given row, centred on the screen.
  void DrawPopupLine(std::u16string_view text, size_t row) const;

  // In legend mode, the rows of the title box above `area` and of the legend box below it.
  size_t TitleRows() const;
  size_t LegendRows() const;

  CellRect area;
  std::u16string title;
  std::u16string legend;
  uint8_t attribute = PopupAttribute();
  bool boxed = true;
  bool legend_mode = false;
  PopupLineKind line_kind = PopupLineKind::kPlain;

 private:
  void Centre(size_t extra_above, size_t extra_below);
  void DrawLegendBoxes(size_t title_rows, size_t legend_rows) const;
};

// Legend lines end at LF or CR LF; a lone CR does not end one.
std::vector<std::u16string_view> LegendLines(std::u16string_view legend);

// The text in at most that many cells: cut, and "..." in its last three, when it is wider.
std::u16string CutWithDots(std::u16string_view text, size_t cells);

// The cells that a text takes.
size_t TextCells(std::u16string_view text);

}  // namespace vorn::post
