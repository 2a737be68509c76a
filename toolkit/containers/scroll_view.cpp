#include "toolkit/containers/scroll_view.h"

#include <algorithm>

#include "toolkit/containers/axis.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kBarWidth = 3;
constexpr int32_t kBarFromEdge = 10;  // From the right of the window, or from its foot.

}  // namespace

CScrollView::CScrollView(CView& parent, DragMode mode)
    : CElement(parent),
      scroll_bar_(mode == DragMode::kVertical ? &view().AddChild() : nullptr),
      content_(view().AddChild()),
      fling_(view(), mode) {
  view().SetClip(true);
  view().SetPointerEnabled(true);
  fling_.settings().view = &content_;
  content_.AddListener({ViewChange::kWidth, ViewChange::kHeight}, view(),
                       [this] { OnContentResized(); });
  if (scroll_bar_) {
    scroll_bar_->SetWidth(kBarWidth);
    scroll_bar_->SetBackground(graphics::kWhite);
    content_.AddListener({ViewChange::kX, ViewChange::kY}, view(), [this] { PlaceScrollBar(); });
  }
  UpdateBounds();
}

void CScrollView::ShowBarAlong(Axis axis) {
  if (!scroll_bar_) {
    scroll_bar_ = &view().AddChild();
    scroll_bar_->SetBackground(graphics::kWhite);
    content_.AddListener({ViewChange::kX, ViewChange::kY}, view(), [this] { PlaceScrollBar(); });
  }
  bar_axis_ = axis;
  ResizeAlong(Across(axis), *scroll_bar_, kBarWidth);
  PlaceScrollBar();
}

void CScrollView::OnPress(const PointerEvent& /*event*/) { fling_.Begin(); }

void CScrollView::OnRelease(const PointerEvent& event) {
  fling_.End();
  CElement::OnRelease(event);
}

void CScrollView::OnMessage(ViewMessage message) {
  using enum ViewMessage;
  switch (message) {
    case kLayoutChanged:
    case kLeft:
    case kRight:
    case kUp:
    case kDown:
    case kShowFocusedItem:
    case kTab:
    case kPageUp:
    case kPageDown:
    case kHome:
    case kEnd:
    case kFocusGained:
    case kFocusLost: view().SendMessageToAncestor(message); break;
    default: break;
  }
}

// Content that has shrunk must not be left scrolled out of the window.
void CScrollView::OnContentResized() {
  UpdateBounds();
  for (const Axis axis : {Axis::kHorizontal, Axis::kVertical}) {
    const int32_t furthest = std::min(LengthAlong(axis, view()) - LengthAlong(axis, content_), 0);
    if (PositionAlong(axis, content_) < furthest) MoveAlong(axis, content_, furthest);
  }
}

void CScrollView::UpdateBounds() {
  fling_.settings().x = {view().GetWidth() - content_.GetWidth(), 0};
  fling_.settings().y = {view().GetHeight() - content_.GetHeight(), 0};
  if (scroll_bar_) PlaceScrollBar();
}

void CScrollView::PlaceScrollBar() {
  const Axis axis = bar_axis_;
  const int64_t window = LengthAlong(axis, view());
  const int64_t whole = LengthAlong(axis, content_);
  const bool needed = window > 0 && whole > window;
  if (scroll_bar_->IsVisible() != needed) scroll_bar_->SetVisible(needed);
  if (!needed) return;

  const int64_t length = window - (whole - window) * window / whole;
  const int64_t start =
      std::clamp<int64_t>(-PositionAlong(axis, content_) * window / whole, 0, window - length);
  ResizeAlong(axis, *scroll_bar_, static_cast<int32_t>(length));
  const int32_t across = LengthAlong(Across(axis), view()) - kBarFromEdge;
  MoveAlong(axis, *scroll_bar_, static_cast<int32_t>(start));
  MoveAlong(Across(axis), *scroll_bar_, across);
}

}  // namespace vorn::toolkit
