#include "frontend/screens/console_grid.h"

#include <algorithm>

namespace vorn::frontend {

void ConsoleGrid::Resize(size_t columns, size_t rows, uint8_t attribute) {
  columns_ = columns;
  rows_ = rows;
  changed_rows_.assign(rows, true);
  written_ = false;
  Clear(attribute);
}

void ConsoleGrid::Clear(uint8_t attribute) {
  blank_attribute_ = attribute;
  cells_.assign(columns_ * rows_, ConsoleCell{u' ', attribute});
  cursor_column_ = cursor_row_ = 0;
  wrap_pending_ = false;
  MarkAll();
}

void ConsoleGrid::Write(std::u16string_view text, uint8_t attribute) {
  if (cells_.empty()) return;
  for (const char16_t c : text) {
    switch (c) {
      case CHAR_CARRIAGE_RETURN:
        MarkRow(cursor_row_);
        cursor_column_ = 0;
        wrap_pending_ = false;
        break;
      case CHAR_LINEFEED:
        MarkRow(cursor_row_);
        wrap_pending_ = false;
        NewLine();
        break;
      case CHAR_BACKSPACE:
        MarkRow(cursor_row_);
        if (!wrap_pending_ && cursor_column_ > 0) --cursor_column_;
        wrap_pending_ = false;
        break;
      default:
        if (c >= u' ') Put(c, attribute);
    }
  }
}

void ConsoleGrid::Put(char16_t character, uint8_t attribute) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    cursor_column_ = 0;
    NewLine();
  }
  cells_[cursor_row_ * columns_ + cursor_column_] = {character, attribute};
  written_ = true;
  MarkRow(cursor_row_);
  if (cursor_column_ + 1 < columns_) {
    ++cursor_column_;
  } else {
    wrap_pending_ = true;
  }
}

void ConsoleGrid::NewLine() {
  if (cursor_row_ + 1 < rows_) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
  MarkRow(cursor_row_);
}

void ConsoleGrid::ScrollUp() {
  std::copy(cells_.begin() + static_cast<ptrdiff_t>(columns_), cells_.end(), cells_.begin());
  std::fill(cells_.end() - static_cast<ptrdiff_t>(columns_), cells_.end(),
            ConsoleCell{u' ', blank_attribute_});
  MarkAll();
}

bool ConsoleGrid::MoveCursor(size_t column, size_t row) {
  if (column >= columns_ || row >= rows_) return false;
  MarkRow(cursor_row_);
  cursor_column_ = column;
  cursor_row_ = row;
  wrap_pending_ = false;
  MarkRow(row);
  return true;
}

void ConsoleGrid::ShowCursor(bool visible) {
  if (visible == cursor_visible_) return;
  cursor_visible_ = visible;
  MarkRow(cursor_row_);
}

bool ConsoleGrid::HasChanges() const {
  return std::find(changed_rows_.begin(), changed_rows_.end(), true) != changed_rows_.end();
}

std::vector<bool> ConsoleGrid::TakeChangedRows() {
  std::vector<bool> changed(rows_, false);
  changed.swap(changed_rows_);
  return changed;
}

void ConsoleGrid::MarkRow(size_t row) {
  if (row < changed_rows_.size()) changed_rows_[row] = true;
}

void ConsoleGrid::MarkAll() { std::fill(changed_rows_.begin(), changed_rows_.end(), true); }

}  // namespace vorn::frontend
