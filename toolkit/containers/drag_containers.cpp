#include "toolkit/containers/drag_containers.h"

namespace vorn::toolkit {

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

void CStackContainer::ApplyAttributes(AttributeList attributes) {
  CScrollingContainer::ApplyAttributes(attributes);
  if (const auto axis = GetLayoutAxis()) layout_.metrics = GetLineMetrics(*axis);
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
