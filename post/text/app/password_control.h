// A password question in the text setup: its prompt, and on Enter the change dialog of masked
// edit boxes and message boxes. Setup passwords are stored encoded, a drive's on the drive.
#pragma once

#include "post/text/app/question_control.h"

namespace vorn::post {

class PasswordControl : public QuestionControl {
 public:
  using QuestionControl::QuestionControl;

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  // The prompt wrapped to the control's width, less a cell on each side.
  size_t Height() const override;

  // Asks for the current password when one is set, then the new one and its confirmation, and
  // stores the new one when all is right. Every text typed is wiped on every way out.
  EFI_STATUS ChangePassword();
};

}  // namespace vorn::post
