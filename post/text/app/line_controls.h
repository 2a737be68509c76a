// The controls of one line of text: a form's TEXT statement, a line of the application's own that
// runs something on Enter, a form's ACTION and its RESET_BUTTON.
#pragma once

#include <functional>

#include "post/text/app/question_control.h"

namespace vorn::post {

// A prompt and a second text, never focused. A driver may change either string, so both are read
// again at every draw.
class TextControl : public QuestionControl {
 public:
  using QuestionControl::QuestionControl;

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  bool SetFocus(bool focus) override { return !focus; }
  bool Focusable() const override { return false; }
  size_t Height() const override;

 private:
  std::u16string ValueText() const;

  uint8_t refresh_countdown_ = record_->refresh_interval;
};

// A focusable line whose text and deed belong to the application.
class CallbackTextControl : public Control {
 public:
  CallbackTextControl(EFI_HII_HANDLE handle, EFI_STRING_ID text_id, std::function<void()> run)
      : handle_(handle), text_id_(text_id), run_(std::move(run)) {}

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;

 private:
  EFI_HII_HANDLE handle_;
  EFI_STRING_ID text_id_;
  std::function<void()> run_;
};

// The prompt on one line, or wrapped when the control is taller; what Enter does is the subclass's.
class LineQuestionControl : public QuestionControl {
 public:
  using QuestionControl::QuestionControl;

  EFI_STATUS Draw() override;
  size_t Height() const override;

 protected:
  // Locked and read-only questions take no action.
  bool Refuses() const { return record_->flags.Has(ControlFlag::kReadOnly); }
};

class ActionControl : public LineQuestionControl {
 public:
  using LineQuestionControl::LineQuestionControl;

  EFI_STATUS HandleAction(const TextAction& action) override;

 private:
  EFI_STATUS Tick();

  uint8_t refresh_countdown_ = record_->refresh_interval;
};

class ResetButtonControl : public LineQuestionControl {
 public:
  using LineQuestionControl::LineQuestionControl;

  EFI_STATUS HandleAction(const TextAction& action) override;
};

bool IsPointerInside(const engine::MouseEvent& mouse, const CellRect& area);
// Enter, or a click with the button on the line.
bool IsActivation(const TextAction& action, const CellRect& area);

}  // namespace vorn::post
