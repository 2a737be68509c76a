#include "post/text/app/question_control.h"

#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/conditions.h"
#include "engine/variables/saving.h"
#include "engine/variables/variable_cache.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

using engine::ConditionCode;

constexpr uint8_t kGreyedForeground = 0x08;
constexpr uint8_t kBackgroundMask = 0xF0;
constexpr uint8_t kPaneAttribute = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
constexpr uint8_t kFocusedValue = TextAttribute(EFI_WHITE, EFI_BLUE);

// A wrapped prompt keeps a margin before the values' column.
size_t PromptWrapWidth() {
  return PromptColumnWidth() > kPromptWrapMargin ? PromptColumnWidth() - kPromptWrapMargin : 1;
}

}  // namespace

bool QuestionControl::Shown() const {
  const ConditionCode condition = engine::EvaluateControlCondition(*record_);
  return condition == ConditionCode::kNone || condition == ConditionCode::kGrayedOut;
}

bool QuestionControl::Focusable() const {
  return engine::EvaluateControlCondition(*record_) == ConditionCode::kNone;
}

std::optional<QuestionControl::Look> QuestionControl::Prepare() const {
  const ConditionCode condition = engine::EvaluateControlCondition(*record_);
  if (condition != ConditionCode::kNone && condition != ConditionCode::kGrayedOut)
    return std::nullopt;
  const bool greyed = condition == ConditionCode::kGrayedOut;
  const uint8_t prompt =
      greyed ? (kPaneAttribute & kBackgroundMask) | kGreyedForeground : kPaneAttribute;
  return Look{greyed, prompt, focused() && !greyed ? kFocusedValue : prompt};
}

size_t QuestionControl::PromptLines() const {
  const std::u16string prompt = engine::HiiText(record_->handle, record_->prompt_id);
  return std::max<size_t>(WrapText(prompt, PromptWrapWidth()).size(), 1);
}

size_t QuestionControl::Height() const { return PromptLines(); }

void QuestionControl::DrawPrompt(uint8_t attribute) const {
  const CellRect& place = area();
  const std::u16string prompt = engine::HiiText(record_->handle, record_->prompt_id);
  if (place.height > 1) {
    DrawWrappedText(
        {place.column, place.row, std::min(PromptWrapWidth(), place.width), place.height}, prompt,
        attribute);
  } else {
    const size_t cells = std::min(PromptColumnWidth(), place.width);
    DrawStringAt(place.column, place.row,
                 std::u16string_view(prompt).substr(0, GetCharsForWidth(prompt, cells)), attribute);
  }
  MarkRowsDirty(place.row, place.row + std::max<size_t>(place.height, 1) - 1);
}

size_t QuestionControl::ValueCells() const {
  return area().width > PromptColumnWidth() ? area().width - PromptColumnWidth() : 0;
}

EFI_STATUS QuestionControl::DrawResult(const Look& look) {
  return look.greyed ? EFI_STATUS{static_cast<uint8_t>(ConditionCode::kGrayedOut)} : EFI_SUCCESS;
}

EFI_STATUS QuestionControl::StoreValue(ByteSpan value) const {
  engine::SavePreviousValue(record_.get());
  TRY(engine::SetVariableValue(record_->variable_index, engine::GetQuestionOffset(*record_),
                               value));
  if (record_->flags.Has(ControlFlag::kResetRequired))
    engine::Variables().defaults_loaded_flag = true;
  // The record is shared, so it outlives a driver that rebuilds its forms here; a package that went
  // away leaves it without a handle, and then there is no one left to tell.
  if (record_->flags.Has(ControlFlag::kInteractive) && record_->handle != nullptr) {
    // A driver that refuses the change leaves the cache with the value it had, which is shown.
    IgnoreError(engine::CallControlCallback(*record_, engine::EngineAction::kChange));
  }
  return EFI_SUCCESS;
}

EFI_STATUS QuestionControl::ReportIfLost(EFI_STATUS stored) {
  if (IsError(stored)) engine::ReportSaveFailure(stored);
  return stored;
}

}  // namespace vorn::post
