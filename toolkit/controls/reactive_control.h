// A control whose look follows its state, the focus and the pointer. Greyed or hidden, it takes no
// notice of the pointer.
#pragma once

#include "toolkit/controls/control.h"

namespace vorn::toolkit {

class CReactiveControl : public CControl {
 public:
  void SetState(ControlState state) override;

  void OnHover(const PointerEvent& event) override;
  void OnLeave(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

 protected:
  using CControl::CControl;

  // After the look has changed.
  virtual void OnPointerEntered(const PointerEvent& /*event*/) {}
  virtual void OnPointerLeft(const PointerEvent& /*event*/) {}

  // An OnKey for controls that Enter activates.
  bool ActivateOnEnter(KeyAction action);
};

}  // namespace vorn::toolkit
