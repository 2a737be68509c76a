#include "toolkit/controls/reactive_control.h"

namespace vorn::toolkit {

void CReactiveControl::SetState(ControlState state) {
  CControl::SetState(state);
  if (state != ControlState::kHidden) UpdateStateStyle();
}

void CReactiveControl::OnHover(const PointerEvent& event) {
  if (!IsEnabled() || IsPointerOver()) return;
  CControl::OnHover(event);
  UpdateStateStyle();
  OnPointerEntered(event);
}

void CReactiveControl::OnLeave(const PointerEvent& event) {
  if (!IsEnabled()) {
    // Greyed while under the pointer: neither the mark nor the hand may outlast the visit.
    if (IsPointerOver()) CControl::OnLeave(event);
    RestoreCursor();
    return;
  }
  CControl::OnLeave(event);
  UpdateStateStyle();
  OnPointerLeft(event);
}

void CReactiveControl::OnFocusIn() {
  CControl::OnFocusIn();
  UpdateStateStyle();
}

void CReactiveControl::OnFocusOut() {
  CControl::OnFocusOut();
  UpdateStateStyle();
}

bool CReactiveControl::ActivateOnEnter(KeyAction action) {
  if (action != KeyAction::kEnter) return CControl::OnKey(action);
  // A control can be greyed while it has the focus.
  if (IsEnabled()) Activate();
  return true;
}

}  // namespace vorn::toolkit
