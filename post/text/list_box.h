// The framed list that the pop-up menu and the option lists of questions share: one highlighted
// entry, and, once the entries outnumber the rows that the screen leaves them, a scroll bar and a
// range of shown entries that follows the highlight.
#pragma once

#include <algorithm>

#include "post/text/popup.h"

namespace vorn::post {

// The selected entry of a list, white on black.
inline constexpr uint8_t kListSelectedAttribute = TextAttribute(EFI_WHITE, EFI_BLACK);

class ListBox : public Popup {
 public:
  // Sizes the box for `count` entries whose widest label takes `widest` cells, below the title and
  // above the legend set before; shows the first entries.
  void Fit(size_t count, size_t widest);

  // Frames the box and its scroll bar, with the shown range moved to hold `highlighted`. The
  // entries are the caller's to draw, from first_shown() up to shown_end() at RowOf.
  void DrawBox(size_t highlighted);

  size_t first_shown() const { return first_shown_; }
  size_t shown_end() const { return std::min(last_shown_ + 1, count_); }
  size_t RowOf(size_t index) const { return area.row + 1 + index - first_shown_; }
  // The cells that an entry's label may take.
  size_t LabelRoom() const;
  bool has_scroll_bar() const { return scroll_bar_; }
  // The entries that Page Up and Page Down pass over.
  size_t PageEntries() const;

 private:
  void Follow(size_t highlighted);
  void DrawScrollBar() const;

  size_t count_ = 0;
  size_t first_shown_ = 0;
  size_t last_shown_ = 0;
  bool scroll_bar_ = false;
};

}  // namespace vorn::post
