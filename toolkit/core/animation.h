// Progress over time, reported once in every pass of the loop.
//
//   CAnimation slide_{view(), {.duration = 400ms, .easing = EaseCubicIn},
//                     {.step = [this](double eased) { OnSlideStep(eased); },
//                      .finished = [this] { OnSlideFinished(); }}};
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/core/application.h"

namespace vorn::toolkit {

constexpr double EaseLinear(double progress) { return progress; }
constexpr double EaseQuadraticOut(double progress) { return progress * (2 - progress); }
constexpr double EaseCubicIn(double progress) { return progress * progress * progress; }

// Truncated.
constexpr int32_t Interpolate(int32_t from, int32_t to, double eased) {
  return static_cast<int32_t>(from + (static_cast<double>(to) - from) * eased);
}

constexpr Position Interpolate(Position from, Position to, double eased) {
  return {Interpolate(from.x, to.x, eased), Interpolate(from.y, to.y, eased)};
}

struct AnimationTiming {
  std::chrono::milliseconds duration{};
  double (*easing)(double progress) = EaseLinear;
  std::chrono::milliseconds delay{};
  bool repeat = false;
  bool reverse = false;       // From 1 to 0.
  bool auto_reverse = false;  // To and fro until it is stopped.
};

// Each may be empty, and each may stop or start the animation.
struct CAnimationListener {
  std::function<void()> started;
  std::function<void(double eased)> step;
  std::function<void()> finished;  // At the end of every run.
};

class CAnimation : public WeakTarget {
 public:
  // It runs only while the owner, the view of the element that it is a member of, is there.
  CAnimation(CView& owner, AnimationTiming timing, CAnimationListener listener);

  // From the beginning.
  void Start();
  // Where it stands, without `finished`.
  void Stop();
  // From where it was stopped.
  void Resume();

  bool IsRunning() const { return running_; }
  AnimationTiming& timing() { return timing_; }

 private:
  friend class CAnimationScheduler;

  void Tick(std::chrono::milliseconds now);
  void Step(double progress);

  Weak<CView> owner_;
  AnimationTiming timing_;
  CAnimationListener listener_;
  std::chrono::milliseconds start_{};
  std::optional<std::chrono::milliseconds> paused_at_;
  uint32_t starts_ = 0;
  bool running_ = false;
};

class CAnimationScheduler final : public CMessageHandler {
 public:
  static CAnimationScheduler& GetInstance();
  CAnimationScheduler();

  void Schedule(CAnimation& animation);
  void OnMessage(ApplicationMessage message, uint32_t parameter) override;

 private:
  std::vector<Weak<CAnimation>> slots_;
};

}  // namespace vorn::toolkit
