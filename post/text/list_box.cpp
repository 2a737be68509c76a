#include "post/text/list_box.h"

namespace vorn::post {
namespace {

constexpr size_t kSideRoom = 6;  // Screen columns that a list leaves free.
constexpr size_t kTitleRoom = 9;
constexpr size_t kTitleMargin = 7;
constexpr size_t kLegendMargin = 4;
constexpr size_t kLabelMargin = 4;      // The frame, and a blank on each side of a label.
constexpr size_t kScrollBarMargin = 5;  // The same, and the scroll bar.
constexpr size_t kScrollLimit = 12;     // Screen rows that a list without a scroll bar leaves.
constexpr size_t kHeightLimit = 10;     // Screen rows that every list leaves.
constexpr size_t kBorder = 1;
constexpr size_t kFrameRows = 2 * kBorder;
constexpr size_t kScrollBarInset = 2;  // From the box's right edge, inside the frame.

}  // namespace

void ListBox::Fit(size_t count, size_t widest) {
  const size_t columns = ScreenColumns();
  const size_t rows = ScreenRows();
  size_t width = std::min(widest, columns - kSideRoom);
  if (TextCells(title) + 3 > columns - kTitleRoom) title = CutWithDots(title, columns - kTitleRoom);
  if (!title.empty()) width = std::max(width, TextCells(title) + kTitleMargin);
  for (const auto line : LegendLines(legend)) {
    width = std::max(width, TextCells(line) + kLegendMargin);
  }
  area.width = width + kLabelMargin;
  area.height = count + kFrameRows;
  if (area.height > rows - kHeightLimit) {
    area.height = rows - kHeightLimit;
    area.width += 1;  // For the scroll bar.
  }
  count_ = count;
  first_shown_ = 0;
  last_shown_ = PageEntries();
}

size_t ListBox::PageEntries() const {
  constexpr size_t kOutsideEntries = kFrameRows + 1;
  return area.height > kOutsideEntries ? area.height - kOutsideEntries : 0;
}

size_t ListBox::LabelRoom() const {
  const size_t margin = scroll_bar_ ? kScrollBarMargin : kLabelMargin;
  return area.width > margin ? area.width - margin : 0;
}

void ListBox::DrawBox(size_t highlighted) {
  Draw();
  scroll_bar_ = count_ > ScreenRows() - kScrollLimit;
  if (!scroll_bar_) return;
  Follow(highlighted);
  DrawScrollBar();
}

void ListBox::Follow(size_t highlighted) {
  const size_t shown = PageEntries();
  if (highlighted < first_shown_) {
    first_shown_ = highlighted;
  } else if (highlighted > last_shown_) {
    const bool ends_here = highlighted == last_shown_ + 1 || highlighted + shown >= count_;
    first_shown_ = ends_here ? highlighted - shown : highlighted;
  }
  last_shown_ = first_shown_ + shown;
}

// The thumb spans the shown part of the track, which runs between the two arrows.
void ListBox::DrawScrollBar() const {
  const size_t column = area.column + area.width - kScrollBarInset;
  const size_t up_arrow = area.row + kBorder;
  const size_t down_arrow = area.row + area.height - kBorder - 1;
  const size_t track = area.height - kFrameRows;
  const size_t thumb_top = track * first_shown_ / count_ + up_arrow + 1;
  const size_t thumb_bottom = track * last_shown_ / count_ + up_arrow + 1;
  DrawStringAt(column, up_arrow, u"\u25B2", attribute);
  DrawStringAt(column, down_arrow, u"\u25BC", attribute);
  for (size_t row = up_arrow + 1; row < down_arrow; ++row) {
    const bool thumb = row >= thumb_top && row <= thumb_bottom;
    DrawStringAt(column, row, thumb ? u"\u2588" : u"\u2591", attribute);
  }
}

}  // namespace vorn::post
