/*
 * Keeps UEFI events, timers and the task priority level (TPL) on a clock that moves only when
 * AdvanceTo is called. Serve fills the boot services table with capture-free functions that look
 * up the current firmware's Events. Signalling or checking an event may queue its notify function;
 * RunQueued calls those whose level is above the current TPL, and the rest wait until Restore
 * lowers it. A due timer is an event that AdvanceTo signals.
 */
#include "tests/firmware/events.h"

#include <algorithm>

#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

constexpr Duration kTimerUnit = 100ns;
constexpr Duration kTimerTick = 10ms;  // The shortest period that OVMF's timer interrupt allows.

Events& Self() { return Firmware::Current().events(); }

}  // namespace

void Events::Serve(EFI_BOOT_SERVICES& services) {
  services.RaiseTPL = [](EFI_TPL level) { return Self().Raise(level); };
  services.RestoreTPL = [](EFI_TPL level) { Self().Restore(level); };
  services.CreateEvent = [](uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context,
                            EFI_EVENT* handle) {
    return Self().Create({type, level, notify, context}, handle);
  };
  services.CreateEventEx = [](uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify,
                              const void* context, const EFI_GUID* group, EFI_EVENT* handle) {
    return Self().Create({type, level, notify, const_cast<void*>(context),
                          group ? std::optional(*group) : std::nullopt},
                         handle);
  };
  services.CloseEvent = [](EFI_EVENT handle) { return Self().Close(handle); };
  services.SignalEvent = [](EFI_EVENT handle) { return Self().Signal(handle); };
  services.SetTimer = [](auto... arguments) { return Self().SetTimer(arguments...); };
  services.WaitForEvent = [](auto... arguments) { return Self().Wait(arguments...); };
  services.CheckEvent = [](EFI_EVENT handle) {
    const EFI_STATUS status = Self().Check(handle);
    if (status == EFI_NOT_READY) Firmware::Current().processor().Poll();
    return status;
  };
}

EFI_STATUS Events::Create(Event event, EFI_EVENT* handle) {
  const bool notifies = (event.type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) != 0;
  // Both bounds are exclusive: RunQueued needs a level above the current one, so a function at
  // TPL_APPLICATION could not interrupt an application.
  if (notifies &&
      (!event.notify || event.level <= TPL_APPLICATION || event.level >= TPL_HIGH_LEVEL)) {
    return EFI_INVALID_PARAMETER;
  }
  *handle = reinterpret_cast<EFI_EVENT>(++last_handle_);
  events_.emplace(*handle, event);
  return EFI_SUCCESS;
}

EFI_STATUS Events::Close(EFI_EVENT handle) {
  // RunQueued looks up each queued handle with at(), which throws for one that is gone.
  std::erase(queued_, handle);
  return events_.erase(handle) != 0 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS Events::SetTimer(EFI_EVENT handle, EFI_TIMER_DELAY type, uint64_t time) {
  if (!IsOpen(handle) || (events_.at(handle).type & EVT_TIMER) == 0) return EFI_INVALID_PARAMETER;
  Event& event = events_.at(handle);
  const Duration delay = kTimerUnit * time;
  // Only the repeat is stretched, not the first delay: a periodic 10000 means 1 ms, so it fires
  // after 1 ms and then every 10 ms. A zero period marks a one-shot timer for AdvanceTo.
  event.period = type == TimerPeriodic ? std::max(delay, kTimerTick) : Duration();
  event.due = type == TimerCancel ? std::nullopt : std::optional(now_ + delay);
  return EFI_SUCCESS;
}

EFI_STATUS Events::Signal(EFI_EVENT handle) {
  if (!IsOpen(handle)) return EFI_INVALID_PARAMETER;
  const std::optional<EFI_GUID> group = events_.at(handle).group;
  for (auto& [other_handle, event] : events_) {
    if (other_handle != handle && (!group || event.group != group)) continue;
    event.signalled = true;
    if (event.type & EVT_NOTIFY_SIGNAL) Queue(other_handle);
  }
  // Runs after the loop, because a notify function may close events and so change the map being
  // walked.
  RunQueued();
  return EFI_SUCCESS;
}

EFI_STATUS Events::Check(EFI_EVENT handle) {
  if (!IsOpen(handle) || (events_.at(handle).type & EVT_NOTIFY_SIGNAL))
    return EFI_INVALID_PARAMETER;
  if (!events_.at(handle).signalled && (events_.at(handle).type & EVT_NOTIFY_WAIT)) {
    Queue(handle);
    RunQueued();
  }
  // The notify function may have closed the event, so it is looked up again. Success uses the
  // signal up.
  return IsOpen(handle) && std::exchange(events_.at(handle).signalled, false) ? EFI_SUCCESS
                                                                              : EFI_NOT_READY;
}

EFI_STATUS Events::Wait(size_t count, EFI_EVENT* handles, size_t* index) {
  if (tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  if (count == 0) return EFI_INVALID_PARAMETER;
  for (;; Firmware::Current().Advance(1ms)) {
    for (size_t i = 0; i < count; ++i) {
      if (const EFI_STATUS status = Check(handles[i]); status != EFI_NOT_READY) {
        *index = i;
        return status;
      }
    }
  }
}

EFI_TPL Events::Raise(EFI_TPL level) {
  VORN_ASSERT(level >= tpl_ || silenced_ || std::uncaught_exceptions() > 0);
  return std::exchange(tpl_, level);
}

void Events::Restore(EFI_TPL level) {
  VORN_ASSERT(level <= tpl_ || silenced_ || std::uncaught_exceptions() > 0);
  tpl_ = level;
  RunQueued();
}

void Events::Queue(EFI_EVENT handle) {
  if (std::ranges::find(queued_, handle) == queued_.end()) queued_.push_back(handle);
}

void Events::RunQueued() {
  while (!queued_.empty() && !silenced_ && std::uncaught_exceptions() == 0) {
    // The first of the highest level is taken, so equals run in the order queued. At TPL 8 with
    // levels 8, 16 and 8 queued, 16 runs and both 8s stay.
    const auto next = std::ranges::max_element(
        queued_, {}, [&](EFI_EVENT handle) { return events_.at(handle).level; });
    const EFI_EVENT handle = *next;
    Event& event = events_.at(handle);
    if (event.level <= tpl_) return;

    // Taken off before the call, so that a nested RunQueued does not repeat it and the function
    // can signal its own event again.
    queued_.erase(next);
    if (event.type & EVT_NOTIFY_SIGNAL) event.signalled = false;
    const ScopedValue at_its_level(tpl_, event.level);
    event.notify(handle, event.context);
  }
}

void Events::AdvanceTo(Duration time) {
  const auto due = [](const auto& entry) { return entry.second.due.value_or(Duration::max()); };
  for (;;) {
    const auto next = std::ranges::min_element(events_, {}, due);
    if (next == events_.end() || due(*next) > time) break;
    Event& timer = next->second;
    // The clock stands at the timer's own moment while it fires, but does not go back for an
    // overdue one.
    now_ = std::max(now_, *timer.due);
    // Rearmed before signalling, so that a notify function that cancels or closes the timer has
    // the last word. With a 10 ms period, going from 0 to 25 ms fires at 10 and 20 and leaves 30
    // due.
    timer.due = timer.period > Duration() ? std::optional(now_ + timer.period) : std::nullopt;
    IgnoreError(Signal(next->first));
  }
  now_ = std::max(now_, time);
}

}  // namespace vorn::test
