#include "post/text/app/option_list_popup.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"

namespace vorn::post {
namespace {

// Around the option texts: the frame, and a blank on either side.
constexpr size_t kListMargin = 4;
constexpr size_t kFrameRows = 2;
constexpr uint8_t kHighlight = TextAttribute(EFI_BLACK, EFI_LIGHTGRAY);

}  // namespace

void OptionListPopup::Draw(std::u16string title, EFI_HII_HANDLE handle,
                           std::span<const engine::Option> options, size_t highlighted) {
  std::vector<std::u16string> texts;
  size_t widest = TextCells(title);
  for (const auto& option : options) {
    texts.push_back(engine::HiiText(handle, option.string_id));
    widest = std::max(widest, TextCells(texts.back()));
  }
  popup_.title = std::move(title);
  popup_.area = {0, 0, widest + kListMargin, options.size() + kFrameRows};
  popup_.Draw();
  const CellRect& box = popup_.area;
  for (size_t i = 0; i < texts.size() && i + kFrameRows < box.height + 1; ++i) {
    const uint8_t attribute = i == highlighted ? kHighlight : popup_.attribute;
    FillRect({box.column + 1, RowOf(i), box.width - kFrameRows, 1}, attribute);
    DrawStringAt(box.column + 2, RowOf(i), CutWithDots(texts[i], box.width - kListMargin),
                 attribute);
  }
  MarkRowsDirty(box.row, box.row + box.height - 1);
}

}  // namespace vorn::post
