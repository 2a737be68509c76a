#include "post/text/app/numeric_control.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/forms/ifr/accessors.h"
#include "engine/forms/questions.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "post/core/key_actions.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/refresh_handlers.h"
#include "post/text/message_box.h"
#include "post/text/page_host.h"
#include "post/text/text_layout.h"

namespace vorn::post {
namespace {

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
    : QuestionControl(std::move(record)),
      format_(NumericFormatOf(*record_)),
      editor_(format_, engine::GetStepValue(engine::Opcode(record_->opcode))) {
  ReadValue();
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
  if (IsNumericOutOfRange(value, format_) && width != 0) {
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
  if (TextControlsRefreshOnly()) return EFI_SUCCESS;
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  ReadValue();
  DrawPrompt(look->prompt);
  const size_t visible_length = std::min(editor_.max_length(), ValueCells());
  FillRect({ValueColumn(), area().row, visible_length, 1}, look->value);
  const std::u16string_view text = editor_.text();
  DrawStringAt(ValueColumn(), area().row, text.substr(0, GetCharsForWidth(text, visible_length)),
               look->value);
  return DrawResult(*look);
}

// Focus lost midway drops the typing; the value is read again at the next draw.
bool NumericControl::SetFocus(bool focus) {
  if (!focus) editor_.EndEdit();
  return QuestionControl::SetFocus(focus);
}

EFI_STATUS NumericControl::Store(uint64_t value) const {
  return StoreValue(AsBytes(value).first(std::min<size_t>(format_.width, sizeof(value))));
}

EFI_STATUS NumericControl::Tick() {
  if (editor_.editing() || refresh_countdown_ == 0 || IsPagePopupActive()) return EFI_UNSUPPORTED;
  if (--refresh_countdown_ != 0) return EFI_UNSUPPORTED;
  refresh_countdown_ = record_->refresh_interval;
  return engine::ReloadControlValue(*record_);
}

EFI_STATUS NumericControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) return Tick();
  return NumericHandleInput(action);
}

EFI_STATUS NumericControl::NumericHandleInput(const TextAction& action) {
  if (TextControlsRefreshOnly()) return EFI_UNSUPPORTED;
  if (record_->flags.Has(ControlFlag::kReadOnly) || !Focusable()) return EFI_UNSUPPORTED;
  KeyAction code = KeyAction::kNone;
  char16_t character = 0;
  if (action.kind == InputKind::kKey) {
    code = RunKeyActionHook(action.key);
    character = action.key.character;
  } else if (action.kind == InputKind::kClick) {
    // A click on the field commits it, and no other pointer event there means anything; one
    // elsewhere ends the edit as a key would.
    if (IsActivation(action, area())) {
      code = KeyAction::kEnter;
    } else if (IsPointerInside(action.mouse, area())) {
      return EFI_UNSUPPORTED;
    } else {
      code = RunMouseActionHook(action.mouse);
    }
  } else {
    return EFI_UNSUPPORTED;
  }
  const NumericKeyResult result = editor_.HandleKey(code, character);
  if (result.commit) IgnoreError(ReportIfLost(Store(*result.commit)));  // The user is told.
  if (result.out_of_range)
    RunMessageBox(engine::prompts::kInvalidInputRange, BoxType(MessageBoxButtons::kOk));
  // Greyed out or hidden is no error here: the key was taken all the same.
  if (result.status == EFI_SUCCESS) IgnoreError(Draw());
  return result.status;
}

}  // namespace vorn::post
