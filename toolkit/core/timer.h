// Periodic timers for views and elements, counted in tenths of a second.
#pragma once

#include <array>
#include <functional>

#include "toolkit/core/application.h"

namespace vorn::toolkit {

// A period of 0 never fires, and a timer does not fire again while its handler runs.
using TimerTicks = std::chrono::duration<int32_t, std::deci>;

namespace internal {

struct Countdown final : RefCounted, WeakTarget {
  using WeakTarget::Expire;

  Weak<CView> view;
  std::function<void(CView&)> fire;
  TimerTicks period{};
  TimerTicks left{};
};

}  // namespace internal

// It fires until this handle is destroyed or assigned to, and only while its view is there.
class [[nodiscard]] Timer {
 public:
  Timer() = default;
  explicit Timer(Ref<internal::Countdown> countdown) : countdown_(std::move(countdown)) {}
  Timer(Timer&&) = default;
  Timer& operator=(Timer&& other) noexcept;
  ~Timer() { Stop(); }

  // False when there was no room for it.
  explicit operator bool() const { return static_cast<bool>(countdown_); }
  void Stop();
  // Moves it to another view and keeps its phase.
  void SetView(CView& view);

 private:
  Ref<internal::Countdown> countdown_;
};

class CTimerManager final : public CTimerClient {
 public:
  static CTimerManager& GetInstance();
  CTimerManager();

  // Calls the view's OnTimer.
  Timer AddViewTimer(CView& view, TimerTicks period, uint32_t parameter = 0);
  // The owner is the view of the element that the callback works on.
  Timer AddCallbackTimer(CView& owner, TimerTicks period, std::function<void()> callback);

  void OnTimer() override;

 private:
  static constexpr size_t kTimersOfAKind = 64;
  using Table = std::array<Weak<internal::Countdown>, kTimersOfAKind>;

  static Timer Add(Table& table, CView& view, TimerTicks period, std::function<void(CView&)> fire);

  Table view_timers_;
  Table callback_timers_;
};

}  // namespace vorn::toolkit
