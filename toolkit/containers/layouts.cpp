#include "toolkit/containers/layouts.h"

#include <algorithm>

namespace vorn::toolkit {
namespace {

// What the layout keeps free when it starts at the bottom right.
constexpr int32_t kRightMargin = 10;
constexpr int32_t kLeftwardGap = 15;

graphics::IntRect AreaAt(Position position, const CView& view) {
  return graphics::IntRect::FromSize(position.x, position.y, view.GetWidth(), view.GetHeight());
}

}  // namespace

void ItemLayout::Relayout(CView& view) {
  AdoptNewChildren(view);
  extent_ = Place(view);
  Fit(view);
}

void ItemLayout::Fit(CView& view) {
  view.AutoSize();  // The last item may have been hidden, which moves nothing.
  if (!fits_height_) return;
  ResizeAlong(Axis::kVertical, view, extent_);
  if (CView* frame = view.GetParent()) ResizeAlong(Axis::kVertical, *frame, extent_);
}

void ItemLayout::ChildRemoved(CView& view, CView& child) {
  std::erase(items_, &child);
  view.Relayout();
}

void ItemLayout::RelinkItems(CView& view) {
  view.Relayout();
  view.ReorderChildren(items_);
}

void ItemLayout::AdoptNewChildren(const CView& view) {
  size_t count = 0;
  for (const CView* child = view.GetFirstChild(); child; child = child->GetNextSibling()) ++count;
  if (count == items_.size()) return;
  for (CView& child : view.Children()) {
    if (std::ranges::find(items_, &child) == items_.end()) items_.push_back(&child);
  }
}

int32_t CListLayout::Place(CView& /*view*/) {
  int32_t next = metrics.start;
  int32_t extent = 0;
  for (CView* item : items_) {
    if (!item->IsVisible() || item->IsLayoutExempt()) continue;
    MoveAlong(metrics.axis, *item, next);
    extent = next + LengthAlong(metrics.axis, *item);
    next = extent + metrics.spacing;
  }
  return extent;
}

int32_t CTreeLayout::Place(CView& /*view*/) {
  int32_t next = metrics.top;
  int32_t bottom = metrics.top;
  for (CView* item : items_) {
    if (!item->IsVisible()) continue;
    MoveTo(*item, {metrics.left + kIndent, next});
    bottom = next + item->GetHeight();
    next = bottom + metrics.gap_y;
  }
  return bottom == metrics.top ? 0 : bottom + metrics.top;
}

int32_t CDateTimeLayout::Place(CView& view) {
  std::vector<CView*> order = items_;
  if (start_corner == Corner::kBottomRight) std::ranges::reverse(order);

  std::vector<const CView*> obstacles;
  for (const CView* item : order) {
    if (item->IsLayoutExempt()) obstacles.push_back(item);
  }
  for (CView* item : order) {
    if (item->IsLayoutExempt()) continue;
    MoveTo(*item, FindSpot(view, *item, obstacles));
    obstacles.push_back(item);
  }
  return MeasureHeight();
}

Position CDateTimeLayout::FindSpot(const CView& view, const CView& child,
                                   const std::vector<const CView*>& obstacles) const {
  const bool leftward = start_corner == Corner::kBottomRight;
  const int32_t width = child.GetWidth();
  Position spot = {metrics.left, metrics.top};
  if (leftward)
    spot = {view.GetWidth() - kRightMargin - width, view.GetHeight() - child.GetHeight()};

  for (;;) {
    const auto hit = std::ranges::find_if(obstacles, [&](const CView* obstacle) {
      return AreaAt(spot, child).Intersects(AreaAt(obstacle->GetPosition(), *obstacle));
    });
    if (hit == obstacles.end()) return spot;

    // A gap below zero would lead back into the same obstacle.
    const graphics::IntRect taken = AreaAt((*hit)->GetPosition(), **hit);
    spot.x =
        leftward ? taken.left - kLeftwardGap - width : taken.right + std::max(metrics.gap_x, 0);
    if (leftward ? spot.x < 0 : spot.x + width > view.GetWidth()) {
      spot = {metrics.left, taken.bottom + std::max(metrics.gap_y, 0)};
    }
  }
}

// Only the children before the first hidden one count.
int32_t CDateTimeLayout::MeasureHeight() const {
  if (items_.empty() || !items_.front()->IsVisible()) return 0;
  int32_t top = items_.front()->GetY();
  int32_t bottom = top;
  for (const CView* item : items_) {
    if (!item->IsVisible()) break;
    top = std::min(top, item->GetY());
    bottom = std::max(bottom, item->GetY() + item->GetHeight());
  }
  return top == bottom ? 0 : bottom - top + 2 * metrics.top;
}

}  // namespace vorn::toolkit
