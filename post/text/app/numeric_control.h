// A numeric question in the text setup: its prompt, and its value in a field that takes digits and
// '+' and '-'. A committed value goes to the variable cache and, for an interactive question, to
// its driver.
#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "post/text/app/numeric_editor.h"
#include "post/text/app/text_control.h"

namespace vorn::post {

// Where the value column starts, from the control's left edge.
inline constexpr size_t kPromptColumnWidth = 30;

NumericFormat NumericFormatOf(const engine::ControlInfo& control);

class NumericControl : public TextControl {
 public:
  explicit NumericControl(std::shared_ptr<const engine::ControlInfo> record);

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(const TextAction& action) override;
  bool Shown() const override;
  bool Focusable() const override;
  bool PopupOpen() const override { return editor_.editing(); }

  const std::u16string& text() const { return editor_.text(); }

 private:
  void ReadValue();
  EFI_STATUS Store(uint64_t value);

  std::shared_ptr<const engine::ControlInfo> record_;
  NumericFormat format_;
  NumericEditor editor_;
};

}  // namespace vorn::post
