// The text setup's STRING question, edited in a box under its prompt. A PASSWORD has its own
// control (post/text/app/password_control.h).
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

}  // namespace vorn::post
