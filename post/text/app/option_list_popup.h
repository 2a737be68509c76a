// The framed list of a question's options that one-of and ordered-list questions open on Enter,
// with the highlighted option in inverse colours.
#pragma once

#include <span>

#include "engine/forms/questions.h"
#include "post/text/popup.h"

namespace vorn::post {

class OptionListPopup {
 public:
  // Centred on the screen, as wide as its longest option, under the question's prompt.
  void Draw(std::u16string title, EFI_HII_HANDLE handle, std::span<const engine::Option> options,
            size_t highlighted);

  const CellRect& area() const { return popup_.area; }
  // The screen row of an option.
  size_t RowOf(size_t index) const { return popup_.area.row + 1 + index; }

 private:
  Popup popup_;
};

}  // namespace vorn::post
