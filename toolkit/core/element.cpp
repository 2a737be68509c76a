#include "toolkit/core/element.h"

namespace vorn::toolkit {

CElement::CElement(CView& parent) : view_(parent.AddChild()) { view_.controller_ = this; }

void CElement::HandToView(std::unique_ptr<CElement> element) {
  CView& view = element->view_;
  view.owned_controller_ = std::move(element);
  if (view.expired()) view.Retire();
  if (CView* parent = view.GetParent()) parent->ChildAdded(view);
}

void CElement::OnPress(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnPress(event);
}

void CElement::OnRelease(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnRelease(event);
}

void CElement::OnReleaseElsewhere(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnReleaseElsewhere(event);
}

void CElement::OnClick(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnClick(event);
}

void CElement::OnMiddle(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnMiddle(event);
}

void CElement::OnHover(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnHover(event);
}

void CElement::OnLeave(const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) parent->OnLeave(event);
}

}  // namespace vorn::toolkit
