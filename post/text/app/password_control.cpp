#include "post/text/app/password_control.h"

#include "engine/flow/confirm_prompt.h"
#include "engine/strings/hii_strings.h"
#include "post/core/key_actions.h"
#include "post/security/drive_security.h"
#include "post/security/password_store.h"
#include "post/text/app/line_controls.h"
#include "post/text/edit_box.h"
#include "post/text/message_box.h"
#include "post/text/text_layout.h"
#include "resources/strings/passwords.h"

namespace vorn::post {
namespace {

constexpr size_t kFrameMargin = 2;
constexpr uint8_t kYes = 0;  // The first button of a Yes/No box; Esc answers the second.

void Tell(const engine::ConfirmPrompt& prompt) {
  RunMessageBox(prompt, BoxType(MessageBoxButtons::kOk));
}

bool Confirm(const engine::ConfirmPrompt& prompt) {
  return RunMessageBox(prompt, BoxType(MessageBoxButtons::kYesNo)) == kYes;
}

// Nothing when the box was left with Esc.
std::optional<SecretText> PromptPasswordLine(const engine::ControlInfo& control,
                                             EFI_STRING_ID prompt) {
  const EditBoxSetup setup{
      .prompt_id = prompt, .max_length = MaximumPasswordLength(control), .masked = true};
  const Result<EditedText> typed = StringEditPopup(setup, {});
  if (!typed) return std::nullopt;
  SecretText text(std::u16string_view(typed->data()));
  PreparePasswordText(control, text);
  return text;
}

bool FitsQuestion(const engine::ControlInfo& control, const SecretText& text) {
  return text.size() >= MinimumPasswordLength(control) &&
         text.size() <= MaximumPasswordLength(control);
}

// Whether a current password must be asked for, and when so whether it was given right. A drive
// answers for itself.
enum class CurrentCheck : uint8_t { kNone, kGiven, kRefused };

CurrentCheck CheckCurrent(const engine::ControlInfo& control) {
  if (!IsPasswordInstalled(control)) return CurrentCheck::kNone;
  std::optional<SecretText> current =
      PromptPasswordLine(control, strings::kEnterCurrentPasswordLabel);
  if (!current) return CurrentCheck::kRefused;
  if (!CurrentPasswordMatches(control, *current)) {
    Tell(engine::prompts::kInvalidPassword);
    return CurrentCheck::kRefused;
  }
  return CurrentCheck::kGiven;
}

// The new password, after the question that clearing an installed one asks. Nothing when the user
// gave up on it.
std::optional<SecretText> AskNewPassword(const engine::ControlInfo& control, bool installed) {
  std::optional<SecretText> next = PromptPasswordLine(control, strings::kCreateNewPasswordLabel);
  if (!next || IsDrivePasswordControl(control)) return next;
  while (next && next->empty() && installed) {
    if (Confirm(engine::prompts::kClearOldPassword)) return next;
    next = PromptPasswordLine(control, strings::kCreateNewPasswordLabel);
    if (!next) Tell(engine::prompts::kInvalidPassword);
  }
  if (next && !next->empty() && !FitsQuestion(control, *next)) {
    Tell(engine::prompts::kInvalidInputRange);
    return std::nullopt;
  }
  return next;
}

}  // namespace

EFI_STATUS PasswordControl::Draw() {
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  const uint8_t attribute = focused() && !look->greyed ? look->value : look->prompt;
  if (area().height <= 1) {
    DrawPrompt(attribute);
  } else {
    DrawWrappedText(area(), engine::HiiText(record_->handle, record_->prompt_id), attribute);
    MarkRowsDirty(area().row, area().row + area().height - 1);
  }
  return DrawResult(*look);
}

size_t PasswordControl::Height() const {
  const size_t width = area().width > kFrameMargin ? area().width - kFrameMargin : 1;
  const auto lines = WrapText(engine::HiiText(record_->handle, record_->prompt_id), width);
  return std::max<size_t>(lines.size(), 1);
}

// Enter on the focused question, or a double click inside it, opens the dialog.
EFI_STATUS PasswordControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer || !Focusable()) return EFI_UNSUPPORTED;
  if (action.kind == InputKind::kKey && !focused()) return EFI_UNSUPPORTED;
  if (record_->flags.Has(ControlFlag::kReadOnly)) return EFI_UNSUPPORTED;
  if (!IsActivation(action, area())) return EFI_UNSUPPORTED;
  return ChangePassword();
}

EFI_STATUS PasswordControl::ChangePassword() {
  const engine::ControlInfo& control = *record_;
  const CurrentCheck current = CheckCurrent(control);
  if (current == CurrentCheck::kRefused) return EFI_SUCCESS;
  const bool installed = current == CurrentCheck::kGiven;

  std::optional<SecretText> next = AskNewPassword(control, installed);
  if (!next) return EFI_SUCCESS;
  // An agreed clearing needs no confirmation; a drive's password always does.
  std::optional<SecretText> confirmation;
  if (!next->empty() || IsDrivePasswordControl(control)) {
    confirmation = PromptPasswordLine(control, strings::kConfirmNewPasswordLabel);
  } else if (installed) {
    confirmation = SecretText();
  }
  if (!confirmation || *confirmation != *next) {
    Tell(engine::prompts::kInvalidPassword);
    return EFI_SUCCESS;
  }
  StorePasswordText(control, *confirmation);
  return EFI_SUCCESS;
}

}  // namespace vorn::post
