// The text console that a driver is lent while the pages call it: a grid of characters with their
// attributes and a cursor, kept as the firmware's own console would keep its screen, so that it
// can be shown in a window of setup's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/uefi/abi/console.h"

namespace vorn::frontend {

struct ConsoleCell {
  char16_t character = u' ';
  uint8_t attribute = EFI_LIGHTGRAY;

  bool operator==(const ConsoleCell&) const = default;
};

class ConsoleGrid {
 public:
  // Blank, in that attribute, with the cursor at the top left.
  void Resize(size_t columns, size_t rows, uint8_t attribute);
  void Clear(uint8_t attribute);
  // Characters go where the cursor is and move it on. A line that is full wraps to the next, and
  // the last row scrolls up; Carriage return, line feed and backspace move the cursor only.
  void Write(std::u16string_view text, uint8_t attribute);
  // False, with nothing moved, for a place outside the grid.
  bool MoveCursor(size_t column, size_t row);
  void ShowCursor(bool visible);

  size_t columns() const { return columns_; }
  size_t rows() const { return rows_; }
  const ConsoleCell& At(size_t column, size_t row) const { return cells_[row * columns_ + column]; }
  size_t cursor_column() const { return cursor_column_; }
  size_t cursor_row() const { return cursor_row_; }
  bool cursor_visible() const { return cursor_visible_; }
  // Whether anything was written since the grid was made or cleared to be the console's first.
  bool written() const { return written_; }
  void ForgetWritten() { written_ = false; }

  bool HasChanges() const;
  // The rows that changed, the cursor's included, since the last call.
  std::vector<bool> TakeChangedRows();

 private:
  void Put(char16_t character, uint8_t attribute);
  void NewLine();
  void ScrollUp();
  void MarkRow(size_t row);
  void MarkAll();

  size_t columns_ = 0;
  size_t rows_ = 0;
  std::vector<ConsoleCell> cells_;
  std::vector<bool> changed_rows_;
  size_t cursor_column_ = 0;
  size_t cursor_row_ = 0;
  // A full line wraps only when the next character comes, so that the last cell of the last row
  // can be written without the screen scrolling.
  bool wrap_pending_ = false;
  bool cursor_visible_ = true;
  uint8_t blank_attribute_ = EFI_LIGHTGRAY;
  bool written_ = false;
};

}  // namespace vorn::frontend
