#include "post/text/app/memo.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "engine/variables/conditions.h"
#include "post/core/key_actions.h"
#include "post/text/app/frame.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

using engine::ConditionCode;

constexpr uint8_t kPaneAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
constexpr uint8_t kGreyedForeground = 0x08;
constexpr uint8_t kBackgroundMask = 0xF0;

}  // namespace

Memo::Memo(std::shared_ptr<const engine::ControlInfo> subtitle)
    : subtitle_(std::move(subtitle)),
      handle_(subtitle_->handle),
      text_id_(subtitle_->prompt_id),
      attribute_(kPaneAttribute),
      refresh_countdown_(subtitle_->refresh_interval) {}

Memo::Memo(EFI_HII_HANDLE handle, EFI_STRING_ID text_id, uint8_t attribute)
    : handle_(handle), text_id_(text_id), attribute_(attribute) {}

void Memo::SetText(EFI_HII_HANDLE handle, EFI_STRING_ID text_id) {
  if (handle != handle_ || text_id != text_id_) scroll_offset_ = 0;
  handle_ = handle;
  text_id_ = text_id;
}

EFI_STATUS Memo::SetJustify(uint8_t justification) {
  if (justification > static_cast<uint8_t>(TextAlignment::kRight)) return EFI_INVALID_PARAMETER;
  justification_ = static_cast<TextAlignment>(justification);
  return EFI_SUCCESS;
}

bool Memo::Shown() const {
  if (!subtitle_) return true;
  const ConditionCode condition = engine::EvaluateControlCondition(*subtitle_);
  return condition == ConditionCode::kNone || condition == ConditionCode::kGrayedOut;
}

bool Memo::InHelpPane() const { return frame() && frame()->layout().type == FrameType::kHelp; }

std::u16string Memo::Text() const {
  return text_id_ == 0 ? std::u16string() : engine::HiiText(handle_, text_id_);
}

size_t Memo::Height() const {
  return std::max<size_t>(WrapText(Text(), std::max<size_t>(area().width, 1)).size(), 1);
}

EFI_STATUS Memo::Draw() {
  if (!Shown()) return EFI_UNSUPPORTED;
  uint8_t attribute = attribute_;
  if (subtitle_ && engine::EvaluateControlCondition(*subtitle_) == ConditionCode::kGrayedOut)
    attribute = (attribute & kBackgroundMask) | kGreyedForeground;

  const CellRect& place = area();
  const size_t rows = std::max<size_t>(place.height, 1);
  FillRect({place.column, place.row, place.width, rows}, attribute);
  MarkRowsDirty(place.row, place.row + rows - 1);
  const std::u16string text = Text();
  if (text.empty()) return EFI_OUT_OF_RESOURCES;
  const std::vector<std::u16string> lines = WrapText(text, std::max<size_t>(place.width, 1));
  if (lines.empty()) return EFI_OUT_OF_RESOURCES;

  const bool scrolls = InHelpPane() && lines.size() > rows;
  scroll_offset_ = scrolls ? std::min(scroll_offset_, lines.size() - rows) : 0;
  const size_t count = std::min(rows, lines.size() - scroll_offset_);
  for (size_t i = 0; i < count; ++i) {
    DrawAlignedString(place.column, place.column + place.width, place.row + i, justification_,
                      lines[scroll_offset_ + i], attribute);
  }
  // The column beside the help stays blank, as the pane's own.
  if (InHelpPane() && !scrolls)
    FillRect({place.column + place.width, place.row, 1, rows}, attribute);
  shown_lines_ = count;
  return EFI_SUCCESS;
}

EFI_STATUS Memo::Scroll(bool down) {
  if (!InHelpPane()) return EFI_UNSUPPORTED;
  const size_t rows = std::max<size_t>(area().height, 1);
  const size_t lines = WrapText(Text(), std::max<size_t>(area().width, 1)).size();
  if (lines <= rows) return EFI_UNSUPPORTED;
  if (down && scroll_offset_ + rows < lines) ++scroll_offset_;
  if (!down && scroll_offset_ > 0) --scroll_offset_;
  IgnoreError(Draw());  // Hidden or greyed out, it draws as it shows.
  FlushScreen();
  return EFI_SUCCESS;
}

EFI_STATUS Memo::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) {
    // A subtitle that its driver refreshes is drawn anew at each interval.
    const uint8_t interval = subtitle_ ? subtitle_->refresh_interval : 0;
    if (interval == 0 || --refresh_countdown_ != 0) return EFI_UNSUPPORTED;
    refresh_countdown_ = interval;
    return EFI_SUCCESS;
  }
  if (action.kind != InputKind::kKey) return EFI_UNSUPPORTED;
  switch (RunKeyActionHook(action.key)) {
    case KeyAction::kHelpUp: return Scroll(false);
    case KeyAction::kHelpDown: return Scroll(true);
    default: return EFI_UNSUPPORTED;
  }
}

}  // namespace vorn::post
