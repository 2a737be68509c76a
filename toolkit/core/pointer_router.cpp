#include "toolkit/core/pointer_router.h"

#include <cstdlib>

#include "platform/base/global.h"
#include "toolkit/core/application.h"

namespace vorn::toolkit {
namespace {

// How far from the press a release still makes a click.
constexpr int32_t kClickDistance = 20;

PointerEvent EventFor(const CView* view, Position at, CView* hit) {
  if (!view) return {at.x, at.y, hit};
  return {at.x - view->GetAbsX(), at.y - view->GetAbsY(), hit};
}

bool IsClick(std::optional<Position> press, Position release) {
  return press && std::abs(release.x - press->x) <= kClickDistance &&
         std::abs(release.y - press->y) <= kClickDistance;
}

}  // namespace

CPointerRouter& CPointerRouter::GetInstance() { return Global<CPointerRouter>(); }

CPointerRouter::CPointerRouter() {
  App().AddPointerListener(*this);
  App().AddKeyListener(focus_group_);
}

// Counted, so that the view that an event names outlasts the handlers. A removed one hears nothing.
Ref<CView> CPointerRouter::HitTest(Position at) const {
  CView* const root = GetRoot();
  return root ? root->ChildAtPoint(at, true) : nullptr;
}

void CPointerRouter::OnMove(Position at) {
  press_position_.reset();
  const Ref<CView> hit = HitTest(at);
  if (hovered_ != hit.get()) {
    if (const Ref<CView> left = std::exchange(hovered_, nullptr).get()) {
      left->OnLeave(EventFor(left.get(), at, left.get()));
    }
  }
  if (pressed_) {
    pressed_->OnDrag(EventFor(pressed_.get(), at, hit.get()));
  } else if (hit) {
    hovered_ = hit.get();
    hit->OnHover(EventFor(hit.get(), at, hit.get()));
  }
}

void CPointerRouter::OnLeftDown(Position at) {
  const Ref<CView> hit = HitTest(at);
  if (!hit) return;
  pressed_ = hit.get();
  press_position_ = at;
  hit->OnPress(EventFor(hit.get(), at, hit.get()));
}

void CPointerRouter::OnLeftUp(Position at) {
  const bool click = IsClick(std::exchange(press_position_, std::nullopt), at);
  const Ref<CView> pressed = std::exchange(pressed_, nullptr).get();
  if (!pressed) return;

  const Ref<CView> hit = HitTest(at);
  CView* const focused = focus_group_.Find(FocusSearch::kCurrent);
  const bool focus_elsewhere = focused && pressed != focused;
  if (focus_elsewhere) focused->OnReleaseElsewhere(EventFor(hit.get(), at, hit.get()));
  pressed->OnRelease(EventFor(pressed.get(), at, hit.get()));
  if (!click) return;
  if (focus_elsewhere) focus_group_.Select(pressed.get());
  pressed->OnClick(EventFor(pressed.get(), at, hit.get()));
}

// No view reacts to the right button, but while it is held moves are drags and not hovers.
void CPointerRouter::OnRightDown(Position at) {
  if (const Ref<CView> hit = HitTest(at)) pressed_ = hit.get();
}

void CPointerRouter::OnRightUp(Position /*at*/) { pressed_ = nullptr; }

void CPointerRouter::OnMiddle(Position at) {
  if (const Ref<CView> hit = HitTest(at)) hit->OnMiddle(EventFor(hit.get(), at, hit.get()));
}

bool CPointerRouter::OnWheel(Position at, WheelTurn turn) {
  const Ref<CView> hit = HitTest(at);
  return hit && hit->OnWheel(turn);
}

void CPointerRouter::CancelCapture() {
  press_position_.reset();
  OnLeftUp({});
}

}  // namespace vorn::toolkit
