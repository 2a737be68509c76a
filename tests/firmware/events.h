// Events, timers and task priority levels, on a virtual clock.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <optional>

#include "platform/base/scope.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::test {

using Duration = std::chrono::nanoseconds;

class Events : Pinned {
 public:
  static void Serve(EFI_BOOT_SERVICES& services);

  Duration now() const { return now_; }  // Since power-on.
  EFI_TPL tpl() const { return tpl_; }
  size_t open_events() const { return events_.size(); }
  bool IsOpen(EFI_EVENT event) const { return events_.contains(event); }

  // Moves the clock on, firing each timer at its own moment.
  void AdvanceTo(Duration time);

  EFI_STATUS Signal(EFI_EVENT event);

  // No notify function runs from now on.
  void Silence() { silenced_ = true; }

 private:
  struct Event {
    uint32_t type;
    EFI_TPL level;
    EFI_EVENT_NOTIFY notify;
    void* context;
    std::optional<EFI_GUID> group;
    bool signalled = false;
    std::optional<Duration> due;
    Duration period{};
  };

  EFI_STATUS Create(Event event, EFI_EVENT* handle);
  EFI_STATUS Close(EFI_EVENT handle);
  EFI_STATUS SetTimer(EFI_EVENT handle, EFI_TIMER_DELAY type, uint64_t time);
  EFI_STATUS Check(EFI_EVENT handle);
  EFI_STATUS Wait(size_t count, EFI_EVENT* handles, size_t* index);
  EFI_TPL Raise(EFI_TPL level);
  void Restore(EFI_TPL level);
  void Queue(EFI_EVENT handle);
  void RunQueued();

  std::map<EFI_EVENT, Event> events_;
  std::deque<EFI_EVENT> queued_;
  uintptr_t last_handle_ = 0;
  EFI_TPL tpl_ = TPL_APPLICATION;
  Duration now_{};
  bool silenced_ = false;
};

}  // namespace vorn::test
