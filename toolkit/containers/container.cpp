#include "toolkit/containers/container.h"

namespace vorn::toolkit {

// A container's frame is the same in every state, so this is the one time to colour it.
void CContainer::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  UpdateStateStyle();
}

void CContainer::NoteFocusGained() {
  view().SetActiveChild(Shared().last_focused_view.get());
  Shared().last_focused_view = &view();
  PassUp(ViewMessage::kFocusGained);
}

void CContainer::TrackFocusGained() {
  NoteFocusGained();
  view().UpdateActiveLeaf();
}

void CContainer::RestoreSiblingOrder() {
  CView* parent = view().GetParent();
  if (!parent || !parent->GetLayout()) return;
  parent->GetLayout()->RelinkItems(*parent);
  PassUp(ViewMessage::kLayoutChanged);
}

CView* CContainer::FindNeighbor(Direction direction) const {
  const CView* active = view().GetActiveChild();
  if (!active) return FindFromOutside(direction);
  return direction == Direction::kForward ? CView::NextFocusable(active->GetNextSibling())
                                          : CView::PrevFocusable(active->GetPrevSibling());
}

CView* CContainer::FindFromOutside(Direction direction) const {
  return direction == Direction::kForward ? CView::NextFocusable(content().GetFirstChild())
                                          : CView::PrevFocusable(content().GetLastChild());
}

bool CContainer::FocusNeighbor(Direction direction) { return Focus(FindNeighbor(direction)); }

bool CContainer::FocusNeighborOrWrap(Direction direction) {
  return FocusNeighbor(direction) || Focus(FindFromOutside(direction));
}

LineMetrics CContainer::GetLineMetrics(Axis axis) const {
  const LayoutParameters& layout = style().layout;
  return {axis, ScaledAlong(axis, layout.start), ScaledAlong(axis, layout.spacing)};
}

GridMetrics CContainer::GetGridMetrics() const {
  const LayoutParameters& layout = style().layout;
  return {ScaledX(layout.left), ScaledY(layout.top), ScaledX(layout.gap_x), ScaledY(layout.gap_y)};
}

std::optional<Axis> CContainer::GetLayoutAxis() const {
  for (const Axis axis : {Axis::kVertical, Axis::kHorizontal}) {
    if (style().layout.direction == ToUnderlying(axis)) return axis;
  }
  return std::nullopt;
}

void CFramedContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  content_.SetWidth(inner_frame().GetWidth());
}

void CFramedContainer::OnHeightChanged() {
  if (follows_extent_) return;
  CContainer::OnHeightChanged();
  content_.SetHeight(inner_frame().GetHeight());
}

void CFramedContainer::RelayoutAndFit(ItemLayout& layout) {
  if (view().GetAutoHeight()) {
    follows_extent_ = true;
    layout.FitHeightToExtent();
  }
  content_.Relayout();
  view().AutoSize();
}

bool Focus(CView* view) {
  if (view) App().SetFocus(view);
  return view != nullptr;
}

}  // namespace vorn::toolkit
