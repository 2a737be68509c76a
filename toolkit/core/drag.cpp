/*
 * Moves or resizes a view with the pointer and lets it glide on after release. Capture notes where
 * the pointer started and registers the gesture for its moves, and Release ends that. The tracker
 * keeps a ring of recent speeds, whose mean End returns, and CFlingAnimation turns this into a
 * resting place and a duration to animate over. The view may vanish meanwhile, so it is looked up
 * and tested before use.
 */
#include "toolkit/core/drag.h"

#include <algorithm>
#include <cmath>

#include "platform/hardware/registers.h"
#include "toolkit/core/clock.h"

namespace vorn::toolkit {
namespace {

// A drag that ends this close to its start has no speed.
constexpr int32_t kRestingDistance = 10;
// The pointer's way that moves a view by its own height in the proportional mode.
constexpr int32_t kProportionalTravel = 456;

constexpr float kDeceleration = 1400;  // Pixels a second, every second.
constexpr float kShortestFling = 0.5F;
constexpr int32_t kMillisecondsPerSecond = 1000;

void MoveWithin(const DragSettings& settings, Position to) {
  CView* const view = settings.view.get();
  if (!view) return;
  if (settings.mode != DragMode::kVertical) view->SetX(settings.x.Clamp(to.x));
  if (settings.mode != DragMode::kHorizontal) view->SetY(settings.y.Clamp(to.y));
}

float SecondsToStop(int32_t velocity) {
  return static_cast<float>(std::abs(velocity)) / kDeceleration;
}

// Where a body thrown against constant friction comes to rest.
int32_t RestingPlace(int32_t start, int32_t velocity, int32_t snap_step) {
  // From 100 at 700 pixels a second, the body stops after 0.5 seconds at 100 + 350 - 175 = 275. A
  // snap step of 50 makes that 50 * ((275 + 25) / 50) = 300.
  const int32_t direction = velocity < 0 ? -1 : 1;
  const float time = SecondsToStop(velocity);
  const auto place =
      static_cast<int32_t>(static_cast<float>(start) + static_cast<float>(velocity) * time -
                           static_cast<float>(direction) * kDeceleration * time * time / 2);
  const int32_t step = direction * snap_step;
  return step == 0 ? place : step * ((place + step / 2) / step);
}

}  // namespace

// A limit that is not set leaves the value alone. The maximum is applied last, so it wins over a
// larger minimum.
int32_t DragRange::Clamp(int32_t value) const {
  value = std::max(value, minimum.value_or(value));
  return std::min(value, maximum.value_or(value));
}

CView* DragGesture::Capture() {
  if (!settings_.view) return nullptr;
  start_ = App().GetPointerPosition();
  active_ = App().AddPointerListener(*this);
  return settings_.view.get();
}

void DragGesture::Release() {
  active_ = false;
  App().RemovePointerListener(*this);
}

void CDragTracker::Begin() {
  sample_count_ = 0;
  const CView* const view = Capture();
  if (!view) return;
  // Kept in screen coordinates, so OnMove can subtract the parent's present place even if the
  // parent has moved. With the view at 120 and the pointer at 150 this is -30; a pointer at 170
  // over a parent at 100 then gives 40.
  offset_ = {view->GetAbsX() - start_.x, view->GetAbsY() - start_.y};
  last_position_ = start_;
  last_ticks_ = hardware::ReadTimeStampCounter();
}

Velocity CDragTracker::End() {
  Release();
  const Position end = App().GetPointerPosition();
  const bool resting = std::abs(end.x - start_.x) <= kRestingDistance &&
                       std::abs(end.y - start_.y) <= kRestingDistance;
  // Until the ring has been filled once, it still holds entries that are not from this drag, so a
  // short one yields no speed.
  if (std::exchange(sample_count_, 0) < kSamples || resting) return {};

  Velocity sum;
  for (const Velocity& sample : samples_) sum = {sum.x + sample.x, sum.y + sample.y};
  return {sum.x / kSamples, sum.y / kSamples};
}

void CDragTracker::OnMove(Position at) {
  Sample(at);
  const CView* const view = settings_.view.get();
  if (!view || !view->GetParent()) return;
  // The view goes against the pointer here: at a height of 912, moving up by 10 pixels shifts it
  // down by 912 * 10 / 456 = 20.
  const int32_t y =
      proportional_ ? start_.y + view->GetHeight() * (start_.y - at.y) / kProportionalTravel : at.y;
  const CView& parent = *view->GetParent();
  MoveWithin(settings_, {at.x + offset_.x - parent.GetAbsX(), y + offset_.y - parent.GetAbsY()});
}

void CDragTracker::Sample(Position at) {
  const uint64_t ticks = hardware::ReadTimeStampCounter();
  const std::chrono::duration<double, std::milli> elapsed =
      TicksToNanoseconds(ticks - std::exchange(last_ticks_, ticks));
  // Reports that were queued come in a burst, and say nothing of the pointer's speed.
  const double milliseconds = std::max(elapsed.count(), 1.0);
  const Position from = std::exchange(last_position_, at);
  // The newest sample replaces the oldest. A way of 8 pixels in 4 milliseconds counts as 2000
  // pixels a second.
  samples_[sample_count_++ % kSamples] = {(at.x - from.x) * kMillisecondsPerSecond / milliseconds,
                                          (at.y - from.y) * kMillisecondsPerSecond / milliseconds};
}

void CDragResizer::Begin() {
  if (const CView* view = Capture()) {
    start_width_ = view->GetWidth();
    start_height_ = view->GetHeight();
  }
}

void CDragResizer::OnMove(Position at) {
  CView* const view = settings_.view.get();
  if (!view) return;
  if (settings_.mode != DragMode::kVertical) {
    // Reckoned from the size at the start and not from the last one, so a pointer that overshoots
    // a limit and returns meets the edge where it left it.
    view->SetWidth(settings_.x.Clamp(start_width_ + at.x - start_.x));
  }
  if (settings_.mode != DragMode::kHorizontal) {
    view->SetHeight(settings_.y.Clamp(start_height_ + at.y - start_.y));
  }
}

CFlingAnimation::CFlingAnimation(CView& owner, DragMode mode)
    : tracker_(&owner, mode),
      animation_(owner, {.easing = EaseQuadraticOut},
                 {.step = [this](double eased) { Step(eased); }}) {}

void CFlingAnimation::Begin() {
  // A fling still running would pull the view away from the pointer.
  animation_.Stop();
  tracker_.Begin();
}

void CFlingAnimation::End() {
  const Velocity velocity = tracker_.End();
  const auto x = static_cast<int32_t>(velocity.x);
  const auto y = static_cast<int32_t>(velocity.y);
  const DragSettings& drag = settings();
  const bool moving = (x != 0 && drag.mode != DragMode::kVertical) ||
                      (y != 0 && drag.mode != DragMode::kHorizontal);
  if (!moving || !drag.view) return;

  start_ = drag.view->GetPosition();
  stop_ = {RestingPlace(start_.x, x, snap_step_.x), RestingPlace(start_.y, y, snap_step_.y)};
  // Both axes share the longer time, so that they stop together.
  const float seconds = std::max({SecondsToStop(x), SecondsToStop(y), kShortestFling});
  animation_.timing().duration =
      std::chrono::milliseconds(static_cast<int64_t>(seconds * kMillisecondsPerSecond));
  animation_.Start();
}

void CFlingAnimation::Step(double eased) {
  // Clamping happens at each step, so a stop beyond the range holds the view at its limit.
  MoveWithin(settings(), Interpolate(start_, stop_, eased));
}

}  // namespace vorn::toolkit
