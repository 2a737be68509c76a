#include "toolkit/core/animation.h"

#include <algorithm>

#include "platform/base/global.h"
#include "toolkit/core/clock.h"

namespace vorn::toolkit {

CAnimation::CAnimation(CView& owner, AnimationTiming timing, CAnimationListener listener)
    : owner_(&owner), timing_(timing), listener_(std::move(listener)) {}

void CAnimation::Start() {
  start_ = Now();
  paused_at_.reset();
  running_ = true;
  ++starts_;
  CAnimationScheduler::GetInstance().Schedule(*this);
  if (listener_.started) listener_.started();
}

void CAnimation::Stop() {
  if (std::exchange(running_, false)) paused_at_ = Now();
}

void CAnimation::Resume() {
  if (!paused_at_) return;
  start_ += Now() - *std::exchange(paused_at_, std::nullopt);
  running_ = true;
  CAnimationScheduler::GetInstance().Schedule(*this);
}

void CAnimation::Step(double progress) {
  if (listener_.step) listener_.step(timing_.easing(timing_.reverse ? 1 - progress : progress));
}

void CAnimation::Tick(std::chrono::milliseconds now) {
  const KeepAlive guard(owner_.get());
  const auto elapsed = now - start_ - timing_.delay;
  if (elapsed.count() < 0) return Step(0);
  if (elapsed < timing_.duration) {
    return Step(static_cast<double>(elapsed.count()) /
                static_cast<double>(timing_.duration.count()));
  }

  const uint32_t run = starts_;
  Step(1);
  if (run != starts_ || !owner_) return;
  // The next run is settled first, so that the listener has the last word on it.
  if (timing_.auto_reverse) timing_.reverse = !timing_.reverse;
  if (timing_.auto_reverse || timing_.repeat) {
    start_ = Now();
  } else {
    running_ = false;
  }
  if (listener_.finished) listener_.finished();
}

CAnimationScheduler& CAnimationScheduler::GetInstance() { return Global<CAnimationScheduler>(); }

CAnimationScheduler::CAnimationScheduler() {
  App().AddMessageHandler(*this, ApplicationMessage::kAnimate, 0);
}

void CAnimationScheduler::Schedule(CAnimation& animation) {
  App().PostMessage(ApplicationMessage::kAnimate);
  if (std::ranges::find(slots_, &animation, &Weak<CAnimation>::get) != slots_.end()) return;
  const auto free = std::ranges::find(slots_, nullptr, &Weak<CAnimation>::get);
  if (free == slots_.end()) {
    slots_.emplace_back(&animation);
  } else {
    *free = &animation;
  }
}

void CAnimationScheduler::OnMessage(ApplicationMessage /*message*/, uint32_t /*parameter*/) {
  const std::chrono::milliseconds now = Now();
  // By index: a listener may start more animations.
  for (size_t index = 0; index < slots_.size(); ++index) {
    CAnimation* const animation = slots_[index].get();
    if (!animation || !animation->running_ || !animation->owner_) {
      slots_[index] = nullptr;
      continue;
    }
    // Before the tick, so that the others go on if its listener opens a dialog.
    App().PostMessage(ApplicationMessage::kAnimate);
    animation->Tick(now);
  }
}

}  // namespace vorn::toolkit
