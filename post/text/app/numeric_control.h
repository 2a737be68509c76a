// A numeric question in the text setup: its prompt, and its value in a field that takes digits and
// '+' and '-'. A committed value goes to the variable cache and, for an interactive question, to
// its driver.
#pragma once

#include <memory>

#include "post/text/app/numeric_editor.h"
#include "post/text/app/question_control.h"

namespace vorn::post {

NumericFormat NumericFormatOf(const engine::ControlInfo& control);

class NumericControl : public QuestionControl {
 public:
  explicit NumericControl(std::shared_ptr<const engine::ControlInfo> record);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  bool SetFocus(bool focus) override;
  bool PopupOpen() const override { return editor_.editing(); }

  const std::u16string& text() const { return editor_.text(); }

 private:
  void ReadValue();
  EFI_STATUS Store(uint64_t value) const;
  EFI_STATUS Tick();
  // Keys and the pointer.
  EFI_STATUS NumericHandleInput(const TextAction& action);

  NumericFormat format_;
  NumericEditor editor_;
  uint8_t refresh_countdown_ = record_->refresh_interval;
};

}  // namespace vorn::post
