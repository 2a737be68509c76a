#include "toolkit/containers/drag_containers.h"

#include <algorithm>
#include <cmath>

namespace vorn::toolkit {
namespace {

// How near an end of the window the pointer, with an item in tow, makes the content slide, and
// how fast, in design pixels a second.
constexpr int32_t kEdgeZone = 24;
constexpr int32_t kEdgeScrollSpeed = 480;
// The edge scroll's animation runs as long as the drag; this is only how often its progress wraps.
constexpr std::chrono::milliseconds kEdgeScrollPeriod{1000};

}  // namespace

void CFlowContainer::ApplyAttributes(AttributeList attributes) {
  CFramedContainer::ApplyAttributes(attributes);
  layout_.metrics = GetGridMetrics();
  content().Relayout();
}

bool CFlowContainer::OnKey(KeyAction action) {
  if (const auto direction = DirectionOf(action)) {
    return Focus(App().FindFocusable(direction == Direction::kForward
                                         ? FocusSearch::kNextEnabled
                                         : FocusSearch::kPreviousEnabled));
  }
  if (action == KeyAction::kHome) {
    App().FocusFirstEnabled();
    return true;
  }
  return action == KeyAction::kEnd && Focus(App().FindFocusable(FocusSearch::kLastEnabled));
}

CStackContainer::CStackContainer(CView& parent)
    : CScrollingContainer(parent, DragMode::kBoth),
      layout_(content().MakeLayout<CStackLayout>()),
      edge_scroll_(view(), {.duration = kEdgeScrollPeriod, .repeat = true},
                   {.started = [this] { edge_progress_ = 0; },
                    .step = [this](double progress) { ScrollUnderDraggedItem(progress); }}) {
  layout_.on_item_dragged = [this] {
    if (!edge_scroll_.IsRunning()) edge_scroll_.Start();
  };
}

void CStackContainer::ApplyAttributes(AttributeList attributes) {
  CScrollingContainer::ApplyAttributes(attributes);
  if (const auto axis = GetLayoutAxis()) layout_.metrics = GetLineMetrics(*axis);
  scroll_view().ShowBarAlong(GetAxis());
  FitWindow(Axis::kHorizontal);
  FitWindow(Axis::kVertical);
  content().Relayout();
}

void CStackContainer::SetValue(Value value) {
  CScrollingContainer::SetValue(std::move(value));
  // In the middle of a drag the items have changed places that the owner has not heard of yet.
  const auto* ids = std::get_if<ItemOrder>(&GetValue());
  if (!ids || layout_.IsDragging()) return;
  const std::vector<CView*>& items = layout_.items();
  for (size_t i = 0; i < ids->size() && i < items.size(); ++i) items[i]->SetId((*ids)[i]);
}

void CStackContainer::ResetLayout() {
  content().Relayout();
  ScrollToOrigin();
}

void CStackContainer::OnRelease(const PointerEvent& /*event*/) {
  if (layout_.items().empty()) return;
  layout_.Drop(content());
  ItemOrder order;
  for (const CView* item : layout_.items()) order.push_back(static_cast<uint16_t>(item->GetId()));
  Report({EventCode::kCommitted, std::move(order)});
}

bool CStackContainer::OnKey(KeyAction action) {
  if (const auto direction = DirectionOf(action)) {
    if (!RevealAndFocus(FindNeighbor(*direction), *direction)) {
      PassUp(direction == Direction::kForward ? ViewMessage::kDown : ViewMessage::kUp);
    }
    return true;
  }
  if (action == KeyAction::kHome) return FocusFirstOfAll();
  return action == KeyAction::kEnd && FocusLastOfAll();
}

void CStackContainer::OnMessage(ViewMessage message) {
  if (const auto action = KeyFor(message)) {
    OnKey(*action);
  } else if (message == ViewMessage::kFocusGained) {
    TrackFocusGained();
  } else if (message != ViewMessage::kFocusLost) {
    PassUp(message);
  }
}

bool CStackContainer::OnWheel(WheelTurn turn) {
  const Axis axis = GetAxis();
  const std::vector<CView*>& items = layout_.items();
  if (axis != Axis::kHorizontal || items.empty()) return false;
  if (LengthAlong(axis, content()) <= LengthAlong(axis, scroll_view().view())) return false;
  StopScrolling();
  const int32_t step = LengthAlong(axis, *items.front()) + layout_.metrics.spacing;
  ScrollBy(turn == WheelTurn::kDown ? -step : step);
  return true;
}

int32_t CStackContainer::ScrollBy(int32_t distance) {
  const Axis axis = GetAxis();
  const int32_t furthest =
      std::min(LengthAlong(axis, scroll_view().view()) - LengthAlong(axis, content()), 0);
  const int32_t from = PositionAlong(axis, content());
  const int32_t to = std::clamp(from + distance, furthest, 0);
  MoveAlong(axis, content(), to);
  return to - from;
}

void CStackContainer::ScrollUnderDraggedItem(double progress) {
  // The share of the period since the last pass, across the wrap of a repeat.
  double elapsed = progress - std::exchange(edge_progress_, progress);
  if (elapsed < 0) elapsed += 1;
  auto* control = ControllerAs<CControl>(layout_.DraggedItem());
  if (!control) return edge_scroll_.Stop();

  const Axis axis = GetAxis();
  const CView& window = scroll_view().view();
  const Position pointer = App().GetPointerPosition();
  const int32_t at = axis == Axis::kVertical ? pointer.y : pointer.x;
  const int32_t zone = ScaledAlong(axis, kEdgeZone);
  int32_t direction = 0;
  if (at < StartAlong(axis, window) + zone) direction = 1;
  if (at > EndAlong(axis, window) - zone) direction = -1;
  edge_distance_ = direction ? edge_distance_ + elapsed * ScaledAlong(axis, kEdgeScrollSpeed) : 0;
  const auto distance = static_cast<int32_t>(std::floor(edge_distance_));
  if (distance == 0) return;
  edge_distance_ -= distance;
  // The item stays under the pointer, and so passes the neighbours that slide beneath it.
  if (ScrollBy(direction * distance) != 0) control->drag_tracker().OnMove(pointer);
}

// Only the keys along its axis are the stack's.
std::optional<KeyAction> CStackContainer::KeyFor(ViewMessage message) const {
  if (GetAxis() == Axis::kHorizontal) {
    if (message == ViewMessage::kLeft) return KeyAction::kLeft;
    if (message == ViewMessage::kRight) return KeyAction::kRight;
    return std::nullopt;
  }
  switch (message) {
    case ViewMessage::kUp: return KeyAction::kUp;
    case ViewMessage::kDown: return KeyAction::kDown;
    case ViewMessage::kPageUp: return KeyAction::kPageUp;
    case ViewMessage::kPageDown: return KeyAction::kPageDown;
    case ViewMessage::kHome: return KeyAction::kHome;
    case ViewMessage::kEnd: return KeyAction::kEnd;
    default: return std::nullopt;
  }
}

}  // namespace vorn::toolkit
