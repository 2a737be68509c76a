// The framed list of a question's options that one-of and ordered-list questions open on Enter,
// with the highlighted option in the list's selected colours. A long list scrolls.
#pragma once

#include <span>

#include "engine/forms/questions.h"
#include "post/text/list_box.h"

namespace vorn::post {

class OptionListPopup {
 public:
  // Centred on the screen, as wide as its longest option, under the question's prompt.
  void Draw(std::u16string title, EFI_HII_HANDLE handle, std::span<const engine::Option> options,
            size_t highlighted);

  const CellRect& area() const { return list_.area; }
  // The screen row of a shown option.
  size_t RowOf(size_t index) const { return list_.RowOf(index); }
  // Where Page Up and Page Down take the highlight from `highlighted`, stopping at either end.
  size_t PageUp(size_t highlighted) const;
  size_t PageDown(size_t highlighted, size_t count) const;

 private:
  ListBox list_;
  std::u16string title_;  // As given: the list may have cut it.
  size_t count_ = 0;
};

}  // namespace vorn::post
