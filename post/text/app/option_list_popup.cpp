#include "post/text/app/option_list_popup.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"

namespace vorn::post {
namespace {

constexpr size_t kLabelColumn = 2;  // From the box's left edge: the frame and a blank.

}  // namespace

void OptionListPopup::Draw(std::u16string title, EFI_HII_HANDLE handle,
                           std::span<const engine::Option> options, size_t highlighted) {
  std::vector<std::u16string> texts;
  size_t widest = 0;
  for (const auto& option : options) {
    texts.push_back(engine::HiiText(handle, option.string_id));
    widest = std::max(widest, TextCells(texts.back()));
  }
  // The list keeps its shown range while it stays open.
  if (count_ != options.size() || title_ != title) {
    title_ = title;
    list_.title = std::move(title);
    list_.Fit(options.size(), widest);
    count_ = options.size();
  }
  list_.DrawBox(highlighted);
  const CellRect& box = list_.area;
  const size_t room = list_.LabelRoom();
  for (size_t i = list_.first_shown(); i < list_.shown_end(); ++i) {
    const uint8_t attribute = i == highlighted ? kListSelectedAttribute : list_.attribute;
    std::u16string label = CutWithDots(texts[i], room);
    label.append(room - TextCells(label), u' ');
    DrawStringAt(box.column + kLabelColumn, list_.RowOf(i), label, attribute);
  }
  MarkRowsDirty(box.row, box.row + box.height - 1);
}

size_t OptionListPopup::PageUp(size_t highlighted) const {
  return highlighted - std::min(highlighted, list_.PageEntries());
}

size_t OptionListPopup::PageDown(size_t highlighted, size_t count) const {
  return count == 0 ? 0 : std::min(highlighted + list_.PageEntries(), count - 1);
}

}  // namespace vorn::post
