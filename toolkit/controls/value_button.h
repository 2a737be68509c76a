// An entry of a list that can be opened or removed. It reports kCommitted with kValueButtonOpen
// (F4, the middle button) or kValueButtonRemove (Delete, a click on the indicator at its right).
#pragma once

#include "toolkit/controls/titled_button.h"

namespace vorn::toolkit {

class CValueButton : public CTitledButton {
 public:
  explicit CValueButton(CView& parent);

  CView& indicator_view() const { return indicator_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(Value value) override;
  void Activate() override;
  void UpdateStateStyle() override;

  void OnClick(const PointerEvent& event) override;
  void OnMiddle(const PointerEvent& event) override;
  void OnHover(const PointerEvent& event) override;
  void OnLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusOut() override;

 private:
  Appearance GetAppearance() const override;
  void OnPointerLeft(const PointerEvent& event) override;
  bool InArrowZone(const PointerEvent& event) const;
  bool InIndicatorZone(const PointerEvent& event) const;

  CView& indicator_;
  uint16_t indicator_image_ = 0;
  uint16_t indicator_hover_image_ = 0;
  bool pointer_over_indicator_ = false;
};

}  // namespace vorn::toolkit
