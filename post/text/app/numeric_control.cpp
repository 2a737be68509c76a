#include "post/text/app/numeric_control.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/forms/ifr/accessors.h"
#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/conditions.h"
#include "engine/variables/variable_cache.h"
#include "post/screen/key_actions.h"
#include "post/text/message_box.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

using engine::ConditionCode;

constexpr uint8_t kGreyedForeground = 0x08;
constexpr uint8_t kBackgroundMask = 0xF0;

NumberBase BaseOf(engine::Opcode opcode) {
  if (!opcode.Is(EFI_IFR_NUMERIC_OP)) return NumberBase::kHexadecimal;
  switch (opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_UINT_HEX: return NumberBase::kHexadecimal;
    case EFI_IFR_DISPLAY_INT_DEC: return NumberBase::kSignedDecimal;
    default: return NumberBase::kDecimal;
  }
}

}  // namespace

NumericFormat NumericFormatOf(const engine::ControlInfo& control) {
  const engine::Opcode opcode(control.opcode);
  return {BaseOf(opcode), static_cast<uint8_t>(engine::GetQuestionWidth(opcode)),
          engine::GetMinimumValue(opcode), engine::GetMaximumValue(opcode)};
}

NumericControl::NumericControl(std::shared_ptr<const engine::ControlInfo> record)
    : record_(std::move(record)),
      format_(NumericFormatOf(*record_)),
      editor_(format_, engine::GetStepValue(engine::Opcode(record_->opcode))) {
  ReadValue();
}

bool NumericControl::Shown() const {
  const ConditionCode condition = engine::EvaluateControlCondition(*record_);
  return condition == ConditionCode::kNone || condition == ConditionCode::kGrayedOut;
}

bool NumericControl::Focusable() const {
  return engine::EvaluateControlCondition(*record_) == ConditionCode::kNone;
}

// Out of range in the cache, the standard default is shown instead; the cache stays as it is.
void NumericControl::ReadValue() {
  if (editor_.editing()) return;
  uint64_t value = 0;
  const size_t width = std::min<size_t>(format_.width, sizeof(value));
  const size_t offset = engine::GetQuestionOffset(*record_);
  if (engine::GetVariableValue(record_->variable_index, offset,
                               AsWritableBytes(value).first(width)) != EFI_SUCCESS) {
    return;
  }
  if (!IsNumericInRange(value, format_) && width != 0) {
    uint64_t fallback = 0;
    if (engine::GetVariableValue(record_->variable_index, offset,
                                 AsWritableBytes(fallback).first(width),
                                 engine::ValueSource::kDefaults) == EFI_SUCCESS) {
      value = fallback;
    }
  }
  editor_.Show(value);
}

EFI_STATUS NumericControl::Draw() {
  const ConditionCode condition = engine::EvaluateControlCondition(*record_);
  if (condition != ConditionCode::kNone && condition != ConditionCode::kGrayedOut)
    return EFI_UNSUPPORTED;
  ReadValue();
  const bool greyed = condition == ConditionCode::kGrayedOut;
  const uint8_t pane = TextAttribute(EFI_BLUE, EFI_LIGHTGRAY);
  const uint8_t prompt_attribute = greyed ? (pane & kBackgroundMask) | kGreyedForeground : pane;
  const uint8_t value_attribute =
      focused() && !greyed ? TextAttribute(EFI_WHITE, EFI_BLUE) : prompt_attribute;

  const CellRect& place = area();
  const std::u16string prompt = engine::HiiText(record_->handle, record_->prompt_id);
  const size_t prompt_cells = std::min(kPromptColumnWidth, place.width);
  DrawStringAt(place.column, place.row,
               std::u16string_view(prompt).substr(0, GetCharsForWidth(prompt, prompt_cells)),
               prompt_attribute);
  const size_t value_cells =
      place.width > kPromptColumnWidth ? place.width - kPromptColumnWidth : 0;
  const size_t field = std::min(editor_.max_length(), value_cells);
  const size_t value_column = place.column + kPromptColumnWidth;
  FillRect({value_column, place.row, field, 1}, value_attribute);
  const std::u16string_view text = editor_.text();
  DrawStringAt(value_column, place.row, text.substr(0, GetCharsForWidth(text, field)),
               value_attribute);
  MarkRowsDirty(place.row, place.row);
  return greyed ? EFI_STATUS{static_cast<uint8_t>(ConditionCode::kGrayedOut)} : EFI_SUCCESS;
}

EFI_STATUS NumericControl::Store(uint64_t value) {
  const size_t width = std::min<size_t>(format_.width, sizeof(value));
  engine::SavePreviousValue(record_.get());
  const EFI_STATUS status = engine::SetVariableValue(
      record_->variable_index, engine::GetQuestionOffset(*record_), AsBytes(value).first(width));
  if (status != EFI_SUCCESS) return status;
  // The record is shared, so it outlives a driver that rebuilds its forms here; a package that went
  // away leaves it without a handle, and then there is no one left to tell.
  if (record_->flags.Has(ControlFlag::kInteractive) && record_->handle != nullptr) {
    (void)engine::CallControlCallback(*record_, engine::EngineAction::kChange);
  }
  return EFI_SUCCESS;
}

EFI_STATUS NumericControl::HandleAction(const TextAction& action) {
  if (action.kind != InputKind::kKey || record_->flags.Has(ControlFlag::kReadOnly) ||
      !Focusable()) {
    return EFI_UNSUPPORTED;
  }
  const NumericKeyResult result =
      editor_.HandleKey(RunKeyActionHook(action.key), action.key.character);
  if (result.commit) (void)Store(*result.commit);
  if (result.out_of_range)
    (void)RunMessageBox(engine::prompts::kInvalidInputRange, BoxType(MessageBoxButtons::kOk));
  if (result.status == EFI_SUCCESS) (void)Draw();
  return result.status;
}

}  // namespace vorn::post
