// Where a view is and how large, and what follows from a change of either.
#include <algorithm>

#include "platform/hardware/profile.h"
#include "toolkit/core/element.h"
#include "toolkit/core/render_manager.h"

namespace vorn::toolkit {
namespace {

// A layout that has not settled by then never will.
constexpr int kMaxLayoutRounds = 8;

int32_t Aligned(Alignment alignment, int32_t room, int32_t margin) {
  if (alignment == Alignment::kStart) return margin;
  return alignment == Alignment::kCenter ? room / 2 : room - margin;
}

// The smallest move that brings the stretch from `start` to `end` into the window.
int32_t ShiftInto(int32_t start, int32_t end, int32_t window_start, int32_t window_end) {
  if (start < window_start) return window_start - start;
  return end > window_end ? window_end - end : 0;
}

}  // namespace

void CView::SetX(int32_t x) {
  const bool changed = x != position_.x;
  if (changed) MoveTo({x, position_.y});
  Notify(ViewChange::kX);
  if (controller_) controller_->OnXChanged();
  if (changed && parent_) parent_->ChildChanged(!layout_exempt_);
}

void CView::SetY(int32_t y) {
  const bool changed = y != position_.y;
  if (changed) MoveTo({position_.x, y});
  Notify(ViewChange::kY);
  if (controller_) controller_->OnYChanged();
  if (changed && parent_) parent_->ChildChanged(!layout_exempt_);
}

void CView::SetPosition(Position position) {
  // In one move, or the corner between the old place and the new would be repainted as well.
  const bool changed = position != position_;
  if (changed) MoveTo(position);
  Notify({ViewChange::kX, ViewChange::kY});
  if (controller_) {
    controller_->OnXChanged();
    controller_->OnYChanged();
  }
  if (changed && parent_) parent_->ChildChanged(!layout_exempt_);
}

void CView::MoveTo(Position position) {
  Invalidate();
  position_ = position;
  FollowOrigin();
  Invalidate();
}

void CView::FollowOrigin() {
  const CView* const origin = origin_ ? origin_.get() : parent_;
  const Position base = origin ? origin->absolute_ : Position{};
  absolute_ = {base.x + position_.x, base.y + position_.y};
  // Off the screen it may have lost its cache.
  if (dirty_ && draws_content_ && !IsOffScreen()) MarkDirty();
  for (CView* child = first_child_; child; child = child->next_sibling_) child->FollowOrigin();
}

void CView::SetOrigin(CView* origin) {
  origin_ = origin;
  MoveTo(position_);
}

void CView::SetWidth(int32_t width) { Resize(width_, width, ViewChange::kWidth); }

void CView::SetHeight(int32_t height) { Resize(height_, height, ViewChange::kHeight); }

void CView::SetSize(int32_t width, int32_t height) {
  SetWidth(width);
  SetHeight(height);
}

void CView::Resize(int32_t& side, int32_t length, ViewChange change) {
  const bool changed = side != length;
  if (changed) {
    const bool was_on_screen = IntersectsScreen();
    InvalidateBounds();
    side = length;
    InvalidateBounds();
    // The children are painted only while their parent has some part on the screen.
    if (was_on_screen != IntersectsScreen()) Invalidate();
  }
  if (changed || keep_cache_) {
    cache_ = {};
    composite_image_.reset();
  }

  Relayout();
  if (parent_) parent_->Relayout();
  Align();
  MarkDirty();

  Notify(change);
  if (controller_ && change == ViewChange::kWidth) controller_->OnWidthChanged();
  if (controller_ && change == ViewChange::kHeight) controller_->OnHeightChanged();
  if (changed && parent_) parent_->ChildChanged(!layout_exempt_);
  if (scroll_on_resize_) ScrollIntoView();
}

void CView::SetHAlign(Alignment alignment) {
  horizontal_alignment_ = alignment;
  Align();
  MarkDirty();
}

void CView::SetVAlign(Alignment alignment) {
  vertical_alignment_ = alignment;
  Align();
  MarkDirty();
}

void CView::Align() {
  if (parent_ && horizontal_alignment_ < Alignment::kNone) {
    SetX(Aligned(horizontal_alignment_, parent_->width_ - width_, margin_x_));
  }
  if (parent_ && vertical_alignment_ < Alignment::kNone) {
    SetY(Aligned(vertical_alignment_, parent_->height_ - height_, margin_y_));
  }
  for (CView* child = first_child_; child; child = child->next_sibling_) child->Align();
}

void CView::AutoSize() {
  if (!auto_size_ && !auto_width_ && !auto_height_) return;
  int32_t right = 0;
  int32_t bottom = 0;
  for (const CView* child = first_child_; child; child = child->next_sibling_) {
    if (!child->visible_) continue;
    right = std::max(right, child->position_.x + child->width_);
    bottom = std::max(bottom, child->position_.y + child->height_);
  }
  if ((auto_size_ || auto_width_) && right != width_) SetWidth(right + extra_width_);
  if ((auto_size_ || auto_height_) && bottom != height_) SetHeight(bottom);
}

void CView::ChildChanged(bool relayout) {
  if (laying_out_) {
    auto_size_due_ = true;
  } else {
    AutoSize();
  }
  if (relayout) Relayout();
}

void CView::SetLayout(std::unique_ptr<CLayout> layout) {
  layout_ = std::move(layout);
  Relayout();
}

// Every child that the layout moves asks for another layout. Answering each at once would nest as
// deep as the list is long, so they are answered together when the layout returns.
void CView::Relayout() {
  if (!layout_) return;
  relayout_due_ = true;
  if (laying_out_) return;
  const ScopedValue busy(laying_out_, true);
  const hardware::ProfileScope profile(hardware::ProfileStep::kLayout);
  for (int round = 0; round < kMaxLayoutRounds && (relayout_due_ || auto_size_due_); ++round) {
    if (std::exchange(relayout_due_, false)) layout_->Relayout(*this);
    if (std::exchange(auto_size_due_, false)) AutoSize();
  }
}

bool CView::ContainsPoint(Position point) const {
  return GetBounds().Intersects(graphics::IntRect::FromSize(point.x, point.y, 1, 1));
}

CView* CView::ChildAtPoint(Position point, bool pointer_only) {
  if (!visible_) return nullptr;
  const bool inside = ContainsPoint(point);
  if (clip_ && !inside) return nullptr;
  for (CView* child = last_child_; child; child = child->previous_sibling_) {
    CView* const hit = child->ChildAtPoint(point, pointer_only);
    if (hit && (!pointer_only || hit->pointer_enabled_)) return hit;
  }
  return inside ? this : nullptr;
}

CView* CView::GetClippingAncestor() const {
  for (CView* above = parent_; above; above = above->parent_) {
    if (above->clip_) return above;
  }
  return CRenderManager::GetInstance().GetScreenRoot();
}

void CView::ScrollIntoView() {
  const CView* const ancestor = GetClippingAncestor();
  if (!ancestor) return;
  const graphics::IntRect window = ancestor->GetBounds();
  const graphics::IntRect bounds = GetBounds();
  const Position shift{ShiftInto(bounds.left, bounds.right, window.left, window.right),
                       ShiftInto(bounds.top, bounds.bottom, window.top, window.bottom)};
  if (shift != Position{}) SetPosition({position_.x + shift.x, position_.y + shift.y});
}

}  // namespace vorn::toolkit
