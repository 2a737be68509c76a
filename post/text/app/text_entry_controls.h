// The questions of the text setup whose value is a text: a STRING, edited in a box under its
// prompt, and a PASSWORD, changed through the current, new and confirmed password.
#pragma once

#include "platform/base/secret.h"
#include "post/text/app/question_control.h"

namespace vorn::post {

class StringControl : public QuestionControl {
 public:
  using QuestionControl::QuestionControl;

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  size_t Height() const override;

  std::u16string Value() const;

 private:
  // Characters; a question that gives no maximum holds its storage's.
  size_t MaxLength() const;
  EFI_STATUS Store(std::u16string_view text) const;

  uint8_t refresh_countdown_ = record_->refresh_interval;
};

class PasswordControl : public QuestionControl {
 public:
  using QuestionControl::QuestionControl;

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  size_t Height() const override;

 private:
  EFI_STATUS ChangePassword();
  // The new text that both entries agreed on, or nothing when the dialog ended without one.
  std::optional<SecretText> AskNewPassword(bool password_set);
  size_t MaxLength() const;
};

// Stores a new password of a question, as the frame does for the pages' password questions: a
// drive's goes to the drive, the setup's own encoded, any other as typed, each at the question's
// full size.
EFI_STATUS StorePasswordText(const engine::ControlInfo& control, std::u16string_view text);

}  // namespace vorn::post
