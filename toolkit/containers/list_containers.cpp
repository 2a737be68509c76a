#include "toolkit/containers/list_containers.h"

#include <algorithm>

namespace vorn::toolkit {

CListContainer::CListContainer(CView& parent, Axis axis)
    : CScrollingContainer(parent, axis == Axis::kVertical ? DragMode::kVertical : DragMode::kBoth),
      layout_(content().MakeLayout<CListLayout>(axis)) {}

void CListContainer::ApplyAttributes(AttributeList attributes) {
  CScrollingContainer::ApplyAttributes(attributes);
  layout_.metrics.start = ScaledX(style().layout.start);
  layout_.metrics.spacing = ScaledX(style().layout.spacing);
  content().Relayout();
}

CVerticalListContainer::CVerticalListContainer(CView& parent)
    : CListContainer(parent, Axis::kVertical) {
  content().SetAutoHeight(true);
}

bool CVerticalListContainer::OnKey(KeyAction action) {
  const KeepAlive alive(&view());
  if (action == kScrollToEndAction) {
    if (const Weak<CView> last = SlideToLast()) {
      last->FocusIn();
      if (last) last->FocusOut();
    }
    return true;
  }
  switch (action) {
    case KeyAction::kUp: Step(Direction::kBackward); break;
    case KeyAction::kDown: Step(Direction::kForward); break;
    case KeyAction::kPageUp: PageUp(); break;
    case KeyAction::kPageDown: PageDown(); break;
    case KeyAction::kHome: Focus(SlideToFirst()); break;
    case KeyAction::kEnd: Focus(SlideToLast()); break;
    default: return false;
  }
  return true;
}

void CVerticalListContainer::OnMessage(ViewMessage message) {
  switch (message) {
    case ViewMessage::kLayoutChanged:
      RestoreSiblingOrder();
      view().MarkDirty();
      break;
    case ViewMessage::kUp: OnKey(KeyAction::kUp); break;
    case ViewMessage::kDown: OnKey(KeyAction::kDown); break;
    case ViewMessage::kPageUp: OnKey(KeyAction::kPageUp); break;
    case ViewMessage::kPageDown: OnKey(KeyAction::kPageDown); break;
    case ViewMessage::kHome: OnKey(KeyAction::kHome); break;
    case ViewMessage::kEnd: OnKey(KeyAction::kEnd); break;
    case ViewMessage::kShowFocusedItem: ShowActiveItem(); break;
    case ViewMessage::kFocusGained: TrackFocusGained(); break;
    case ViewMessage::kFocusLost: break;
    default: PassUp(message); break;
  }
}

// Past the last item that takes the focus there may be more to read, so the list goes to its end.
void CVerticalListContainer::Step(Direction direction) {
  if (!view().GetActiveChild() || RevealAndFocus(FindNeighbor(direction), direction)) return;
  Focus(direction == Direction::kForward ? SlideToLast() : SlideToFirst());
}

CView* CVerticalListContainer::SlideToFirst() {
  CView* row = content().GetFirstChild();
  while (row && !row->IsVisible()) row = row->GetNextSibling();
  if (row && content().GetHeight() > inner_frame().GetHeight()) {
    SlideToEdge(*row, ScrollEdge::kStart, ScaledX(style().layout.spacing));
  }
  return CView::NextFocusable(row);
}

CView* CVerticalListContainer::SlideToLast() {
  CView* row = content().GetLastChild();
  while (row && !row->IsVisible()) row = row->GetPrevSibling();
  if (row && content().GetHeight() > inner_frame().GetHeight()) {
    SlideToEdge(*row, ScrollEdge::kEnd, ScaledX(style().layout.spacing));
  }
  return CView::PrevFocusable(row);
}

// A row that is cut by the top edge ends at the bottom edge afterwards.
void CVerticalListContainer::PageUp() {
  StopScrolling();
  const int32_t window = view().GetHeight();
  if (content().GetHeight() < window || content().GetY() == 0) return;
  int32_t step = window;
  if (const CView* cut = FindRowAcross(view().GetAbsY())) {
    const int32_t shown = cut->GetBounds().bottom - view().GetAbsY();
    if (shown < window) step -= shown;
  }
  TurnPage(std::min(-content().GetY(), step));
}

// A row that is cut by the bottom edge starts at the top edge afterwards.
void CVerticalListContainer::PageDown() {
  StopScrolling();
  const int32_t window = view().GetHeight();
  if (content().GetHeight() < window) return;
  int32_t step = window;
  if (const CView* cut = FindRowAcross(view().GetBounds().bottom)) {
    if (cut->GetAbsY() > view().GetAbsY()) step = cut->GetAbsY() - view().GetAbsY();
  }
  const int32_t rest = content().GetHeight() + content().GetY() - step;
  if (rest > 0) TurnPage(rest > step ? -step : window - step - rest);
}

const CView* CVerticalListContainer::FindRowAcross(int32_t y) const {
  for (const CView& row : content().Children()) {
    if (row.IsVisible() && row.GetAbsY() < y && y < row.GetBounds().bottom) return &row;
  }
  return nullptr;
}

void CVerticalListContainer::TurnPage(int32_t distance) {
  content().SetY(content().GetY() + distance);
  const graphics::IntRect window = view().GetBounds();
  for (CView& row : content().Children()) {
    CView* item = CView::NextFocusable(&row);
    if (item && window.top < item->GetAbsY() && item->GetAbsY() < window.bottom) {
      Focus(item);
      return;
    }
  }
}

void CVerticalListContainer::ShowActiveItem() {
  const CView* item = view().GetActiveChild();
  if (!item) return;
  StopScrolling();
  if (const auto edge = FindCrossedEdge(*item, Direction::kForward)) {
    ScrollTo(content(), *item, inner_frame(), ScaledY(style().layout.spacing), *edge);
  }
}

CHorizontalListContainer::CHorizontalListContainer(CView& parent)
    : CListContainer(parent, Axis::kHorizontal) {
  content().SetAutoSize(true);
}

void CHorizontalListContainer::ApplyAttributes(AttributeList attributes) {
  CListContainer::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    if (attribute.Id() == AttributeId::kListActivatesOnFocus)
      activates_on_focus_ = attribute.AsFlag();
    if (attribute.Id() == AttributeId::kStopAtEnds) stops_at_ends_ = attribute.AsFlag();
  }
}

bool CHorizontalListContainer::OnKey(KeyAction action) {
  const KeepAlive alive(&view());
  if (const auto direction = DirectionOf(action)) return Step(*direction);
  if (action == KeyAction::kHome) return FocusFirstOfAll();
  return action == KeyAction::kEnd && FocusLastOfAll();
}

void CHorizontalListContainer::OnMessage(ViewMessage message) {
  switch (message) {
    case ViewMessage::kLeft: OnKey(KeyAction::kLeft); break;
    case ViewMessage::kRight: OnKey(KeyAction::kRight); break;
    case ViewMessage::kFocusGained: TrackFocusGained(); break;
    default: PassUp(message); break;
  }
}

bool CHorizontalListContainer::Step(Direction direction) {
  Weak<CView> item = FindNeighbor(direction);
  if (!item && stops_at_ends_) {
    if (direction == Direction::kBackward) PassUp(ViewMessage::kLeft);
    return false;
  }
  if (!item) item = FindFromOutside(direction);
  if (!RevealAndFocus(item.get(), direction)) return false;
  if (activates_on_focus_ && item) item->OnKey(KeyAction::kEnter);
  return true;
}

}  // namespace vorn::toolkit
