#include "post/text/message_window.h"

#include <algorithm>
#include <vector>

#include "engine/strings/text_measure.h"
#include "platform/base/global.h"
#include "post/text/text_drawing.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

TextCell* RowStart(size_t row) { return TextScreen().active.data() + CellIndex(0, row); }

void BlankCharacters(TextCell* begin, TextCell* end) {
  std::for_each(begin, end, [](TextCell& cell) { cell.character = u' '; });
}

// Draws the text from the cursor on and gives the row where it ends.
size_t DrawSegments(PostMessageWindow& window, std::u16string_view text, PrintMode mode) {
  const size_t limit = mode == PrintMode::kMessage ? std::min(window.right_column, ScreenColumns())
                                                   : ScreenColumns();
  size_t& column = window.cursor_column;
  size_t row = window.cursor_row;
  while (!text.empty()) {
    if (mode == PrintMode::kMessage && row >= ScreenRows()) {
      ScrollPostMessageWindow();
      row = ScreenRows() - 1;
    }

    const TextLine line = FirstLine(text);
    size_t fitting = GetCharsForWidth(line.text, limit - std::min(column, limit));
    if (column == 0) fitting = std::max<size_t>(fitting, 1);  // A further line would be no wider.
    const std::u16string_view segment = line.text.substr(0, fitting);
    DrawStringAt(column, row, segment, window.attribute);
    column += engine::GetStringCellWidth(segment);

    const bool cut = segment.size() < line.text.size();
    if (cut || !line.ending.empty()) column = 0;
    if (cut || line.ending.ends_with(u'\n')) ++row;
    text.remove_prefix(cut ? segment.size() : line.size());
  }
  return row;
}

// The oldest lines go when there is no room for all of them.
void MovePrintedLines(PostMessageWindow& window, size_t top_row) {
  const size_t end = std::min(window.cursor_row, kMaxScreenRows);
  const size_t start = std::min(window.top_row, end);
  const size_t kept = std::min(end - start, ScreenRows() - top_row);

  const std::vector<TextCell> lines(RowStart(end - kept), RowStart(end));
  std::fill(RowStart(start), RowStart(end), TextCell());
  std::copy(lines.begin(), lines.end(), RowStart(top_row));
  window.top_row = top_row;
  window.cursor_row = top_row + kept;
}

}  // namespace

PostMessageWindow& MessageWindow() { return Global<PostMessageWindow>(); }

void PrintPostMessage(std::u16string_view text, PrintMode mode) {
  PostMessageWindow& window = MessageWindow();
  if (mode == PrintMode::kMessage && window.cursor_row > window.bottom_row) {
    ScrollPostMessageWindow();
    window.cursor_column = window.left_column;
    window.cursor_row = window.bottom_row;
  }

  const size_t row = DrawSegments(window, text, mode);
  if (window.placed) {
    // A caller may have put the cursor above the window.
    MarkRowsDirty(std::min(window.top_row, window.cursor_row), row);
    FlushScreen();
  }

  if (mode == PrintMode::kMessage) {
    window.cursor_column = window.left_column;
    window.cursor_row = std::min(row + 1, ScreenRows());
    return;
  }
  if (window.cursor_column > ScreenColumns()) window.cursor_column %= ScreenColumns();
  if (row > window.bottom_row) ScrollPostMessageWindow();
  window.cursor_row = std::min(row, window.bottom_row);
}

void ScrollPostMessageWindow() {
  const PostMessageWindow& window = MessageWindow();
  const size_t bottom = std::min(window.bottom_row, ScreenRows() - 1);
  const size_t right = std::min(window.right_column, ScreenColumns());
  const size_t left = std::min(window.left_column, right);
  for (size_t row = window.top_row; row < bottom; ++row) {
    std::copy(RowStart(row + 1) + left, RowStart(row + 1) + right, RowStart(row) + left);
  }
  BlankCharacters(RowStart(bottom) + left, RowStart(bottom) + right);
}

void MovePostMessageWindow(size_t top_row) {
  PostMessageWindow& window = MessageWindow();
  if (!window.placed) {
    MovePrintedLines(window, std::min(top_row, ScreenRows() - 1));
    // The window reaches down to the screen's last row, where the moved lines may already end:
    // a bottom row above them would put new messages above older ones.
    window.bottom_row = ScreenRows() - 1;
    window.right_column = std::min(window.right_column, ScreenColumns());
    window.placed = true;
  }
  if (window.cursor_row > window.top_row) {
    MarkRowsDirty(window.top_row, window.cursor_row - 1);
    FlushScreen();
  }
}

void ReflowScreenColumns(size_t columns) {
  if (columns >= ScreenColumns()) return;
  const size_t printed = std::min(MessageWindow().cursor_row, ScreenRows());
  TextCell* const cells = RowStart(0);
  for (size_t row = 1; row < printed; ++row) {
    std::copy(RowStart(row), RowStart(row) + columns, cells + row * columns);
  }
  BlankCharacters(cells + printed * columns, RowStart(printed));
}

}  // namespace vorn::post
