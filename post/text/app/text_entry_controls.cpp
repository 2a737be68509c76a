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
#include "post/screen/key_actions.h"
#include "post/security/drive_security.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/page_host.h"
#include "post/text/edit_box.h"
#include "post/text/message_box.h"
#include "post/text/popup.h"
#include "post/text/text_layout.h"
#include "resources/strings/text_setup.h"

namespace vorn::post {
namespace {

constexpr size_t kEllipsisCells = 3;
constexpr uint8_t kFocusedAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);

constexpr MessageBoxType kOkBox = BoxType(MessageBoxButtons::kOk);
constexpr MessageBoxType kYesNoBox = BoxType(MessageBoxButtons::kYesNo);
constexpr uint8_t kYesButton = 0;

// The text as a field of `size` bytes: zero-padded, or cut.
SecretBytes FieldOf(std::u16string_view text, size_t size) {
  SecretBytes field(size, 0);
  const size_t bytes = std::min(size, text.size() * sizeof(char16_t));
  std::memcpy(field.data(), text.data(), bytes);
  return field;
}

// The passwords of setup and of the drives are kept in capitals.
bool IsUpperCased(VariableIndex index) {
  return index == VariableIndex::kPasswords || index == VariableIndex::kDriveSecurity;
}

std::optional<SecretText> AskLine(const engine::ControlInfo& control, EFI_STRING_ID prompt_id,
                                  size_t max_length) {
  auto edited = RunEditBox({.handle = engine::OwnStrings(),
                            .prompt_id = prompt_id,
                            .max_length = max_length,
                            .masked = true},
                           {});
  if (!edited) return std::nullopt;
  SecretText text;
  for (char16_t c : *edited) {
    if (c == 0) break;
    text.Append(IsUpperCased(control.variable_index) ? ToAsciiUpper(c) : c);
  }
  return text;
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
  DrawPrompt(look->prompt);
  const size_t cells = ValueCells();
  std::u16string value = Value();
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
  const size_t value = WrapText(Value(), std::max<size_t>(ValueCells(), 1)).size();
  const size_t prompt = WrapText(engine::HiiText(record_->handle, record_->prompt_id),
                                 std::max<size_t>(PromptColumnWidth() - kPromptWrapMargin, 1))
                            .size();
  return std::max({value, prompt, size_t{1}});
}

// The driver is offered the new text while the cache still holds the old one; a refusal leaves it.
EFI_STATUS StringControl::Store(std::u16string_view text) const {
  const size_t offset = engine::GetQuestionOffset(*record_);
  const SecretBytes before = FieldOf(Value(), MaxLength() * sizeof(char16_t));
  engine::SavePreviousValue(record_.get());
  TRY(engine::SetVariableValue(record_->variable_index, offset,
                               FieldOf(text, MaxLength() * sizeof(char16_t))));
  if (record_->flags.Has(ControlFlag::kResetRequired))
    engine::Variables().defaults_loaded_flag = true;
  if (!record_->flags.Has(ControlFlag::kInteractive) || record_->handle == nullptr)
    return EFI_SUCCESS;
  const auto record = record_;  // The driver may rebuild its forms, and this control with them.
  if (IsError(engine::CallControlCallback(*record, engine::EngineAction::kChange))) {
    (void)engine::SetVariableValue(record->variable_index, offset, before);
    return EFI_ABORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS StringControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) {
    if (refresh_countdown_ == 0 || PagePopupActive() || --refresh_countdown_ != 0)
      return EFI_UNSUPPORTED;
    refresh_countdown_ = record_->refresh_interval;
    return engine::ReloadControlValue(*record_);
  }
  if (record_->flags.Has(ControlFlag::kReadOnly) || !focused() || !IsActivation(action, area()))
    return EFI_UNSUPPORTED;
  auto edited = RunEditBox(
      {.handle = record_->handle, .prompt_id = record_->prompt_id, .max_length = MaxLength()},
      Value());
  // Esc leaves the value as it was.
  if (!edited) return EFI_SUCCESS;
  const std::u16string_view text(edited->data());
  const engine::Opcode opcode(record_->opcode);
  if (text.size() < engine::GetMinimumValue(opcode) || text.size() > MaxLength()) {
    (void)RunMessageBox(engine::prompts::kInvalidInputRange, kOkBox);
    return EFI_ABORTED;
  }
  return Store(text);
}

EFI_STATUS StorePasswordText(const engine::ControlInfo& control, std::u16string_view text) {
  if (!engine::GetVariableInfo(control.variable_index)) return EFI_INVALID_PARAMETER;
  SecretText typed(text);
  const EFI_STATUS drive = SetHddPasswordControl(control, typed.characters());
  if (drive != EFI_UNSUPPORTED) return drive;
  const size_t size = engine::GetControlStorageWidth(control);
  const SecretBytes stored = engine::IsPasswordVariableControl(control)
                                 ? engine::EncodePassword(text, size)
                                 : FieldOf(text, size);
  TRY(engine::SetVariableValue(control.variable_index, engine::GetQuestionOffset(control), stored));
  if (control.flags.Has(ControlFlag::kResetRequired))
    engine::Variables().defaults_loaded_flag = true;
  return EFI_SUCCESS;
}

size_t PasswordControl::MaxLength() const {
  const engine::Opcode opcode(record_->opcode);
  const size_t maximum = engine::GetMaximumValue(opcode);
  return maximum != 0 ? maximum : engine::GetQuestionWidth(opcode) / sizeof(char16_t);
}

EFI_STATUS PasswordControl::Draw() {
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  const std::u16string prompt = engine::HiiText(record_->handle, record_->prompt_id);
  if (prompt.empty()) return EFI_OUT_OF_RESOURCES;
  const CellRect& place = area();
  const uint8_t attribute = focused() && !look->greyed ? kFocusedAttribute : look->prompt;
  if (place.height < 2) {
    DrawStringAt(place.column, place.row,
                 std::u16string_view(prompt).substr(0, GetCharsForWidth(prompt, place.width)),
                 attribute);
  } else {
    DrawWrappedText(place, prompt, attribute);
  }
  MarkRowsDirty(place.row, place.row + std::max<size_t>(place.height, 1) - 1);
  return DrawResult(*look);
}

size_t PasswordControl::Height() const {
  return std::max<size_t>(WrapText(engine::HiiText(record_->handle, record_->prompt_id),
                                   std::max<size_t>(area().width, 1))
                              .size(),
                          1);
}

EFI_STATUS PasswordControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer || !Focusable() || !IsActivation(action, area()))
    return EFI_UNSUPPORTED;
  (void)ChangePassword();
  return EFI_SUCCESS;
}

// New, and for the setup's own passwords confirmed; an empty one clears a set password once the
// user has agreed.
std::optional<SecretText> PasswordControl::AskNewPassword(bool password_set) {
  const bool drive = record_->variable_index == VariableIndex::kDriveSecurity;
  const engine::Opcode opcode(record_->opcode);
  for (;;) {
    std::optional<SecretText> entered = AskLine(*record_, strings::kCreateNewPassword, MaxLength());
    if (!entered) return std::nullopt;
    if (drive) return entered;
    if (entered->empty() && password_set) {
      if (RunMessageBox(engine::prompts::kClearOldPassword, kYesNoBox) == kYesButton)
        return entered;
      continue;
    }
    if (!entered->empty() &&
        (entered->size() < engine::GetMinimumValue(opcode) || entered->size() > MaxLength())) {
      (void)RunMessageBox(engine::prompts::kInvalidInputRange, kOkBox);
      return std::nullopt;
    }
    return entered;
  }
}

EFI_STATUS PasswordControl::ChangePassword() {
  const auto record = record_;  // The driver may rebuild its forms, and this control with them.
  const EFI_STATUS drive_check = CheckHddPasswordControl(*record, {}, false);
  bool password_set = false;
  if (drive_check == EFI_NOT_FOUND || record->variable_index != VariableIndex::kDriveSecurity) {
    password_set = engine::IsPasswordSet(*record);
    if (password_set) {
      const auto current = AskLine(*record, strings::kEnterCurrentPassword, MaxLength());
      if (!current) return EFI_ABORTED;
      if (!engine::CheckPasswordMatch(*record, current->view())) {
        (void)RunMessageBox(engine::prompts::kInvalidPassword, kOkBox);
        return EFI_ACCESS_DENIED;
      }
    }
  } else if (drive_check == EFI_SUCCESS) {
    auto current = AskLine(*record, strings::kEnterCurrentPassword, MaxLength());
    if (!current) return EFI_ABORTED;
    if (IsError(CheckHddPasswordControl(*record, current->characters(), true))) {
      (void)RunMessageBox(engine::prompts::kInvalidPassword, kOkBox);
      return EFI_ACCESS_DENIED;
    }
  }

  std::optional<SecretText> entered = AskNewPassword(password_set);
  if (!entered) return EFI_ABORTED;
  std::optional<SecretText> confirmed;
  if (!entered->empty() || record->variable_index == VariableIndex::kDriveSecurity) {
    confirmed = AskLine(*record, strings::kConfirmNewPassword, MaxLength());
  } else if (password_set) {
    confirmed = SecretText();  // The user agreed to clear it.
  }
  if (!confirmed || !(*confirmed == *entered)) {
    (void)RunMessageBox(engine::prompts::kInvalidPassword, kOkBox);
    return EFI_ACCESS_DENIED;
  }
  engine::SavePreviousString(record.get(), entered->view());
  engine::SavePreviousValue(record.get());
  const EFI_STATUS stored = StorePasswordText(*record, entered->view());
  RefreshHddSecurityStatus();
  TRY(stored);
  if (record->flags.Has(ControlFlag::kInteractive) && record->handle != nullptr)
    return engine::CallControlCallback(*record, engine::EngineAction::kChange);
  return EFI_SUCCESS;
}

}  // namespace vorn::post
