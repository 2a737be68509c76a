#include "post/text/app/text_entry_controls.h"

#include <algorithm>
#include <cstring>

#include "engine/flow/confirm_prompt.h"
#include "engine/flow/passwords.h"
#include "engine/forms/ifr/accessors.h"
#include "engine/forms/questions.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/text.h"
#include "post/core/key_actions.h"
#include "post/security/drive_security.h"
#include "post/text/app/line_controls.h"
#include "post/text/edit_box.h"
#include "post/text/message_box.h"
#include "post/text/page_host.h"
#include "post/text/popup.h"
#include "post/text/text_layout.h"
#include "resources/strings/text_setup.h"

namespace vorn::post {
namespace {

constexpr size_t kEllipsisCells = 3;
// Positions in the board's colour table of the prompt of a focused question that holds no text.
constexpr size_t kEmptyValueBackground = 4;
constexpr size_t kEmptyValueForeground = 5;

constexpr MessageBoxType kOkBox = BoxType(MessageBoxButtons::kOk);

// The text as a field of `size` bytes: zero-padded, or cut.
SecretBytes FieldOf(std::u16string_view text, size_t size) {
  SecretBytes field(size, 0);
  const size_t bytes = std::min(size, text.size() * sizeof(char16_t));
  std::memcpy(field.data(), text.data(), bytes);
  return field;
}

}  // namespace

size_t StringControl::MaxLength() const {
  const engine::Opcode opcode(record_->opcode);
  const size_t maximum = engine::GetMaximumValue(opcode);
  return maximum != 0 ? maximum : engine::GetQuestionWidth(opcode) / sizeof(char16_t);
}

std::u16string StringControl::Value() const {
  SecretBytes stored(MaxLength() * sizeof(char16_t), 0);
  if (engine::GetVariableValue(record_->variable_index, engine::GetQuestionOffset(*record_),
                               stored) != EFI_SUCCESS) {
    return {};
  }
  std::u16string text;
  for (size_t i = 0; i + 1 < stored.size(); i += sizeof(char16_t)) {
    const char16_t c = static_cast<char16_t>(stored[i] | stored[i + 1] << 8);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

EFI_STATUS StringControl::Draw() {
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  std::u16string value = Value();
  // A focused question that holds no text says so by its prompt's colour.
  const engine::ColorAttributes colors = RunColorAttributesHook();
  DrawPrompt(focused() && !look->greyed && value.empty()
                 ? colors[kEmptyValueBackground] | colors[kEmptyValueForeground]
                 : look->prompt);
  const size_t cells = ValueCells();
  FillRect({ValueColumn(), area().row, cells, 1}, look->prompt);
  if (area().height < 2) {
    if (TextCells(value) > cells && cells > kEllipsisCells) value = CutWithDots(value, cells);
    DrawStringAt(ValueColumn(), area().row, value, look->value);
  } else {
    DrawWrappedText({ValueColumn(), area().row, cells, area().height}, value, look->value);
  }
  return DrawResult(*look);
}

size_t StringControl::Height() const {
  return std::max(WrapText(Value(), std::max<size_t>(ValueCells(), 1)).size(), PromptLines());
}

// The cache takes the new text before the driver hears of it; a refusal puts the old one back.
EFI_STATUS StringControl::Store(std::u16string_view text) const {
  const size_t offset = engine::GetQuestionOffset(*record_);
  const SecretBytes before = FieldOf(Value(), MaxLength() * sizeof(char16_t));
  engine::SavePreviousValue(record_.get());
  TRY(ReportIfLost(engine::SetVariableValue(record_->variable_index, offset,
                                            FieldOf(text, MaxLength() * sizeof(char16_t)))));
  if (record_->flags.Has(ControlFlag::kResetRequired))
    engine::Variables().defaults_loaded_flag = true;
  if (!record_->flags.Has(ControlFlag::kInteractive) || record_->handle == nullptr)
    return EFI_SUCCESS;
  const auto record = record_;  // The driver may rebuild its forms, and this control with them.
  if (IsError(engine::CallControlCallback(*record, engine::EngineAction::kChange))) {
    // The old text goes back where the new one was just taken; the refusal is what is returned.
    IgnoreError(engine::SetVariableValue(record->variable_index, offset, before));
    return EFI_ABORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS StringControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) {
    if (refresh_countdown_ == 0 || IsPagePopupActive() || --refresh_countdown_ != 0)
      return EFI_UNSUPPORTED;
    refresh_countdown_ = record_->refresh_interval;
    return engine::ReloadControlValue(*record_);
  }
  if (record_->flags.Has(ControlFlag::kReadOnly) || !focused() || !IsActivation(action, area()))
    return EFI_UNSUPPORTED;
  auto edited = StringEditPopup(
      {.handle = record_->handle, .prompt_id = record_->prompt_id, .max_length = MaxLength()},
      Value());
  // Esc leaves the value as it was.
  if (!edited) return EFI_SUCCESS;
  const std::u16string_view text(edited->data());
  const engine::Opcode opcode(record_->opcode);
  if (text.size() < engine::GetMinimumValue(opcode) || text.size() > MaxLength()) {
    RunMessageBox(engine::prompts::kInvalidInputRange, kOkBox);
    return EFI_ABORTED;
  }
  return Store(text);
}

}  // namespace vorn::post
