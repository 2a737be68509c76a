#include "toolkit/containers/drag_layouts.h"

#include <algorithm>

namespace vorn::toolkit {
namespace {

bool IsDragged(const CView* item) {
  auto* control = ControllerAs<CControl>(item);
  return control && control->drag_tracker().IsActive();
}

int32_t Along(Axis axis, Position position) {
  return axis == Axis::kVertical ? position.y : position.x;
}

}  // namespace

void DragLayout::ChildAdded(CView& view, CView& child) {
  child.SetPointerEnabled(true);
  child.SetLayoutExempt(true);
  if (auto* control = ControllerAs<CControl>(&child))
    control->SetDragBehavior(DragBehavior::kTrack);
  child.AddListener({ViewChange::kX, ViewChange::kY}, view,
                    [this, &view, item = Weak<CView>(&child)] {
                      if (item) OnItemMoved(view, *item);
                    });
  view.Relayout();
}

bool DragLayout::IsDragging() const { return DraggedItem() != nullptr; }

CView* DragLayout::DraggedItem() const {
  const auto found = std::ranges::find_if(items_, IsDragged);
  return found == items_.end() ? nullptr : *found;
}

void DragLayout::Drop(CView& view) {
  // The press brought it to the front. Its last move may have come together with the release.
  if (CView* item = view.GetLastChild()) {
    const ScopedValue dropping(dropping_, item);
    SwapPastNeighbors(view, *item);
  }
  view.Relayout();
  view.ReorderChildren(items_);
  App().ReorderFocus(items_);
}

void DragLayout::SetSlot(size_t index, Position slot, const Room& room) {
  slots_.resize(items_.size());
  slots_[index] = slot;
  CView& item = *items_[index];
  if (&item != dropping_ && !IsDragged(&item)) MoveTo(item, slot);
  if (auto* control = ControllerAs<CControl>(&item)) {
    control->drag_tracker().settings() = {&item, room.mode, room.x, room.y};
  }
}

DragRange DragLayout::RangeWithin(int32_t length, int32_t margin, int32_t item_length) {
  return {margin, std::max(margin, length - margin - item_length)};
}

void DragLayout::OnItemMoved(CView& view, CView& item) {
  if (IsDragged(&item)) {
    SwapPastNeighbors(view, item);
    if (on_item_dragged) on_item_dragged();
  } else {
    view.Relayout();
  }
}

void DragLayout::SwapPastNeighbors(CView& view, CView& item) {
  for (const Direction direction : {Direction::kForward, Direction::kBackward}) {
    if (!SwapPastNeighbor(view, item, direction)) continue;
    while (SwapPastNeighbor(view, item, direction)) {
    }
    return;
  }
}

bool DragLayout::SwapPastNeighbor(CView& view, CView& item, Direction direction) {
  const bool forward = direction == Direction::kForward;
  const auto own = static_cast<size_t>(std::ranges::find(items_, &item) - items_.begin());
  if (own >= items_.size() || !item.IsVisible()) return false;
  size_t other = own;
  do {
    other = forward ? other + 1 : other - 1;
    if (other >= items_.size()) return false;
  } while (!items_[other]->IsVisible());

  const Axis axis = GetSwapAxis();
  const int32_t home = Along(axis, slots_[own]);
  const int32_t start = PositionAlong(axis, item);
  const int32_t length = LengthAlong(axis, item);
  const int32_t neighbor = Along(axis, slots_[other]);
  const int32_t middle = neighbor + LengthAlong(axis, *items_[other]) / 2;
  // A neighbour on the wrong side lies in another row.
  const bool passed =
      forward ? neighbor > home && start >= home + length / 2 && start + length >= middle
              : neighbor < home && start + length / 2 <= home && start <= middle;
  if (!passed) return false;
  std::swap(items_[own], items_[other]);
  view.Relayout();
  return true;
}

int32_t CFlowLayout::Place(CView& view) {
  Position slot = {metrics.left, metrics.top};
  int32_t row_height = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const CView& item = *items_[i];
    if (!item.IsVisible()) continue;
    const int32_t advance = item.GetWidth() + metrics.gap_x;
    if (slot.x + advance > view.GetWidth()) {
      slot = {metrics.left, slot.y + std::exchange(row_height, 0) + metrics.gap_y};
    }
    SetSlot(i, slot,
            {DragMode::kBoth, RangeWithin(view.GetWidth(), metrics.left, item.GetWidth()),
             RangeWithin(view.GetHeight(), metrics.top, item.GetHeight())});
    row_height = std::max(row_height, item.GetHeight());
    slot.x += advance;
  }
  return slot.y + row_height;
}

int32_t CStackLayout::Place(CView& view) {
  const bool vertical = metrics.axis == Axis::kVertical;
  int32_t next = metrics.start;
  int32_t end = metrics.start;
  for (size_t i = 0; i < items_.size(); ++i) {
    const CView& item = *items_[i];
    if (!item.IsVisible()) continue;
    const int32_t length = LengthAlong(metrics.axis, item);
    // A new extent resizes the view, which brings us back here for the ranges.
    const DragRange range = RangeWithin(LengthAlong(metrics.axis, view), metrics.start, length);
    if (vertical) {
      SetSlot(i, {item.GetX(), next}, {DragMode::kVertical, {}, range});
    } else {
      SetSlot(i, {next, item.GetY()}, {DragMode::kHorizontal, range, {}});
    }
    end = next + length;
    next = end + metrics.spacing;
  }
  return end == metrics.start ? 0 : end + metrics.start;
}

}  // namespace vorn::toolkit
