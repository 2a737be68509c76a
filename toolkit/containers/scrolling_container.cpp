#include "toolkit/containers/scrolling_container.h"

namespace vorn::toolkit {

CScrollingContainer::CScrollingContainer(CView& parent, DragMode drag_mode)
    : CContainer(parent), scroll_view_(Create<CScrollView>(inner_frame(), drag_mode)) {}

void CScrollingContainer::ScrollToOrigin() {
  StopScrolling();
  MoveTo(content(), {});
}

void CScrollingContainer::StopScrolling() {
  FinishScroll();
  scroll_view_.StopFling();
}

void CScrollingContainer::FitWindow(Axis axis) {
  axis == Axis::kVertical ? CContainer::OnHeightChanged() : CContainer::OnWidthChanged();
  const bool across = axis != GetAxis();
  const int32_t length = LengthAlong(axis, inner_frame()) + (across ? GetOverhang() : 0);
  ResizeAlong(axis, inner_frame(), length);
  if (across) ResizeAlong(axis, content(), length);
  ResizeAlong(axis, scroll_view_.view(), length);
}

std::optional<ScrollEdge> CScrollingContainer::FindCrossedEdge(const CView& item,
                                                               Direction direction) const {
  if (!item.IsInside(content())) return std::nullopt;
  const Axis axis = GetAxis();
  const bool before = StartAlong(axis, item) < StartAlong(axis, inner_frame());
  const bool beyond = EndAlong(axis, item) > EndAlong(axis, inner_frame());
  if (beyond && (!before || direction == Direction::kForward)) return ScrollEdge::kEnd;
  if (before) return ScrollEdge::kStart;
  return std::nullopt;
}

void CScrollingContainer::SlideToEdge(const CView& item, ScrollEdge edge, int32_t offset) {
  scroll_view_.StopFling();
  AnimateScrollTo(content(), item, inner_frame(), offset, GetAxis(), edge);
}

bool CScrollingContainer::RevealAndFocus(CView* item, Direction direction) {
  if (!item) return false;
  StopScrolling();  // A slide under way could carry off an item that is in the window right now.
  const CView& line = LineOf(*item);
  if (const auto edge = FindCrossedEdge(line, direction)) {
    SlideToEdge(line, *edge, GetLineMetrics(GetAxis()).spacing);
  }
  return Focus(item);
}

const CView& CScrollingContainer::LineOf(const CView& item) const {
  const CView* line = &item;
  while (line->GetParent() && line->GetParent() != &content()) line = line->GetParent();
  return line->GetParent() ? *line : item;
}

bool CScrollingContainer::FocusFirstOfAll() {
  CView* target = App().FindFocusable(FocusSearch::kFirstEnabled);
  if (!target) return false;
  StopScrolling();
  const CView* first = content().GetFirstChild();
  if (first && FindCrossedEdge(*first, Direction::kBackward) == ScrollEdge::kStart) {
    SlideToEdge(*first, ScrollEdge::kStart, ScaledX(style().layout.spacing));
  }
  return Focus(target);
}

bool CScrollingContainer::FocusLastOfAll() {
  return RevealAndFocus(App().FindFocusable(FocusSearch::kLastEnabled), Direction::kForward);
}

}  // namespace vorn::toolkit
