// A text, made from the control's value. It reports kLabelClicked.
#pragma once

#include "toolkit/controls/reactive_control.h"

namespace vorn::toolkit {

class CLabel : public CReactiveControl {
 public:
  explicit CLabel(CView& parent);

  CTextElement& text_element() const { return text_; }

  void ApplyAttributes(AttributeList attributes) override;
  // A value without a text leaves the old one, but a label that follows its text shrinks to
  // nothing.
  void SetValue(Value value) override;
  void UpdateStateStyle() override;
  CView* GetContentView() override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void FollowText();

  CTextElement& text_;
  bool has_text_ = false;
  int32_t fixed_height_ = 0;  // What it keeps when its text is short.
};

}  // namespace vorn::toolkit
