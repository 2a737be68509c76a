// An owned UEFI event together with the function that it runs.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>

#include "platform/base/result.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::uefi {

class Event {
 public:
  // The function may close its own event.
  using Notify = std::function<void()>;
  using Duration = std::chrono::duration<uint64_t, std::ratio<1, 10'000'000>>;

  Event() = default;

  // Runs `notify` when signalled. Without one it is an event to wait for or to check.
  static Result<Event> Create(Notify notify = {}, EFI_TPL level = TPL_CALLBACK);
  static Result<Event> InGroup(const EFI_GUID& group, Notify notify, EFI_TPL level = TPL_CALLBACK);
  static Result<Event> After(Duration delay, Notify notify = {}, EFI_TPL level = TPL_CALLBACK);
  static Result<Event> Every(Duration period, Notify notify = {}, EFI_TPL level = TPL_CALLBACK);
  // Runs `notify` whenever the event is waited for or checked while not signalled, so that it can
  // signal itself, as a console's key event does.
  static Result<Event> OnWait(Notify notify, EFI_TPL level = TPL_CALLBACK);
  // Runs `notify` after each later installation of that protocol.
  static Result<Event> OnProtocol(const EFI_GUID& protocol, Notify notify,
                                  EFI_TPL level = TPL_CALLBACK);

  explicit operator bool() const { return state_ != nullptr; }
  EFI_EVENT handle() const;

  void Signal() const;
  // Whether it was signalled since the last check.
  bool Check() const;
  EFI_STATUS SetTimer(EFI_TIMER_DELAY type, Duration time) const;
  void Close() { state_.reset(); }

  // For an event made by OnProtocol: the next handle not yet reported, or null.
  EFI_HANDLE NextNewHandle() const;

 private:
  struct State;
  struct Closer {
    void operator()(State* state) const;
  };

  static Result<Event> Make(uint32_t type, Notify notify, EFI_TPL level, const EFI_GUID* group);
  static void Dispatch(EFI_EVENT event, void* context);

  std::unique_ptr<State, Closer> state_;
};

// For events that are not ours, such as a console's or a driver's.
// The index of the first one that is signalled.
Result<size_t> WaitForAny(std::span<EFI_EVENT> events);
EFI_STATUS WaitFor(EFI_EVENT event);
EFI_STATUS SignalEvent(EFI_EVENT event);
// Whether it was signalled since the last check.
bool CheckEvent(EFI_EVENT event);

// Runs the notify functions of every event in the group.
void SignalEventGroup(const EFI_GUID& group);

// A notify function that only sets a flag, which must outlive the event.
inline Event::Notify SetFlagCallback(volatile bool& flag) {
  return [&flag] { flag = true; };
}

}  // namespace vorn::uefi
