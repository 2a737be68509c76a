#include "toolkit/core/timer.h"

#include "platform/base/global.h"

namespace vorn::toolkit {
namespace {

constexpr TimerTicks kTick{1};

void CountDown(const Ref<internal::Countdown>& countdown) {
  // At zero it is firing right now, under a modal loop, or has no period.
  if (!countdown || !countdown->view || countdown->left <= TimerTicks::zero()) return;
  countdown->left -= kTick;
  if (countdown->left > TimerTicks::zero()) return;

  const KeepAlive guard(countdown->view.get());
  countdown->fire(*countdown->view);
  countdown->left = countdown->period;
}

}  // namespace

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    Stop();
    countdown_ = std::move(other.countdown_);
  }
  return *this;
}

void Timer::Stop() {
  if (countdown_) countdown_->Expire();
  countdown_ = nullptr;
}

void Timer::SetView(CView& view) {
  if (countdown_) countdown_->view = &view;
}

CTimerManager& CTimerManager::GetInstance() { return Global<CTimerManager>(); }

CTimerManager::CTimerManager() { App().AddTimer(*this, kTick); }

Timer CTimerManager::Add(Table& table, CView& view, TimerTicks period,
                         std::function<void(CView&)> fire) {
  for (Weak<internal::Countdown>& slot : table) {
    if (slot) continue;
    const auto countdown = MakeRef<internal::Countdown>();
    countdown->view = &view;
    countdown->fire = std::move(fire);
    countdown->period = countdown->left = period;
    slot = countdown.get();
    return Timer(countdown);
  }
  return {};
}

Timer CTimerManager::AddViewTimer(CView& view, TimerTicks period, uint32_t parameter) {
  return Add(view_timers_, view, period, [parameter](CView& target) { target.OnTimer(parameter); });
}

Timer CTimerManager::AddCallbackTimer(CView& owner, TimerTicks period,
                                      std::function<void()> callback) {
  return Add(callback_timers_, owner, period, [run = std::move(callback)](CView&) { run(); });
}

void CTimerManager::OnTimer() {
  for (const auto& slot : view_timers_) CountDown(slot.get());
  for (const auto& slot : callback_timers_) CountDown(slot.get());
}

}  // namespace vorn::toolkit
