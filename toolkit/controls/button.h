// The general button. It reports kCommitted, kFocusGained and kFocusLost, and on request also
// kPointerEntered and kPointerLeft.
#pragma once

#include "toolkit/controls/titled_button.h"

namespace vorn::toolkit {

class CButton : public CTitledButton {
 public:
  explicit CButton(CView& parent);

  // A title that is not the value's.
  void SetTitle(std::u16string_view title);

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(Value value) override;
  void Activate() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override { return ActivateOnEnter(action); }
  void OnFocusIn() override;
  void OnFocusOut() override;

 private:
  void LayOutTitle();
  Appearance GetAppearance() const override;
  void OnPointerEntered(const PointerEvent& event) override;
  void OnPointerLeft(const PointerEvent& event) override;
  void ReportPointerLeft();

  bool activate_on_focus_ = false;  // Clicks then do nothing but move the focus.
  bool activate_when_unfocusable_ = false;
  bool report_pointer_ = false;
};

}  // namespace vorn::toolkit
