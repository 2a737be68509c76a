#include "update/net/service_child.h"

#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

// Lets the firmware's own timers and the host's clock move between two polls.
constexpr std::chrono::microseconds kPollPause{50};
// How often a wait reads the real-time clock: about every tenth of a second.
constexpr int64_t kTurnsPerClockReading = 2000;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr int64_t kSecondsPerDay = 24 * kSecondsPerHour;

// Seconds since 1 March 2000 of a time the real-time clock gave, for measuring a wait. Counted
// from March, leap days come last in a year, and the days before month m are (153 m + 2) / 5.
int64_t ClockSeconds(const EFI_TIME& time) {
  constexpr int64_t kEpochYear = 2000;
  constexpr int64_t kDaysPerYear = 365;
  constexpr int64_t kFebruary = 2;
  constexpr int64_t kMonthsInYear = 12;
  const bool before_march = time.Month <= kFebruary;
  const int64_t year = time.Year - kEpochYear - (before_march ? 1 : 0);
  const int64_t month = time.Month - kFebruary - 1 + (before_march ? kMonthsInYear : 0);
  const int64_t days = year * kDaysPerYear + year / 4 - year / 100 + year / 400 +
                       (153 * month + 2) / 5 + time.Day - 1;
  return days * kSecondsPerDay + time.Hour * kSecondsPerHour + time.Minute * kSecondsPerMinute +
         time.Second;
}

}  // namespace

ServiceChild& ServiceChild::operator=(ServiceChild&& other) noexcept {
  Release();
  binding_ = std::exchange(other.binding_, {});
  protocol_ = other.protocol_;
  child_ = std::exchange(other.child_, nullptr);
  agent_ = std::exchange(other.agent_, nullptr);
  interface_ = std::exchange(other.interface_, nullptr);
  return *this;
}

Result<ServiceChild> ServiceChild::Make(EFI_HANDLE controller, const EFI_GUID& binding,
                                        const EFI_GUID& protocol, EFI_HANDLE agent) {
  ServiceChild child;
  child.protocol_ = protocol;
  child.agent_ = agent;
  const Result<void*> service = uefi::FindInterfaceOn(controller, binding);
  if (!service || !*service) {
    DebugPrint("Locate Binding Protocol Fail = %r", service.status());
    return service ? EFI_UNSUPPORTED : service.status();
  }
  child.binding_ = uefi::ServiceBinding(static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(*service));
  const auto created = child.binding_.CreateChild();
  if (!created || !*created) {
    DebugPrint("Create Child Fail = %r", created.status());
    return created ? EFI_LOAD_ERROR : created.status();
  }
  child.child_ = *created;
  const Result<void*> opened =
      uefi::OpenProtocol(child.child_, protocol, agent, agent, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (!opened || !*opened) {
    DebugPrint("Open Protocol Fail Status = %r", opened.status());
    return opened ? EFI_LOAD_ERROR : opened.status();
  }
  child.interface_ = *opened;
  return child;
}

void ServiceChild::Release() {
  if (!child_) return;
  if (interface_) {
    if (const EFI_STATUS status = uefi::CloseProtocol(child_, protocol_, agent_, agent_);
        IsError(status)) {
      DebugPrint("gBS->CloseProtocol = %r", status);
    }
  }
  if (const EFI_STATUS status = binding_.DestroyChild(child_); IsError(status)) {
    DebugPrint("DestroyChild() = %r", status);
  }
  child_ = nullptr;
  interface_ = nullptr;
}

EFI_STATUS Completion::Create() {
  done = false;
  event = TRY(uefi::Event::Create([this] { done = true; }));
  return EFI_SUCCESS;
}

EFI_STATUS WaitUntil(const volatile bool& done, const std::function<void()>& poll, Duration limit) {
  volatile bool expired = false;
  const auto deadline = uefi::Event::After(limit, uefi::SetFlagCallback(expired));
  if (!deadline) return deadline.status();
  // The pauses alone bound the wait where the timer cannot fire, for a caller at a raised level.
  const auto most_turns = std::chrono::duration_cast<std::chrono::microseconds>(limit) / kPollPause;
  // A machine that misses timer ticks lets the firmware's time fall behind; the real-time clock
  // keeps the limit, to within its second.
  const auto started = uefi::GetTime();
  const int64_t limit_seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  const auto clock_says_expired = [&started, limit_seconds] {
    const auto now = uefi::GetTime();
    return started && now && ClockSeconds(*now) - ClockSeconds(*started) > limit_seconds;
  };
  for (int64_t turn = 0; !done; ++turn) {
    if (expired || turn > most_turns) return EFI_TIMEOUT;
    if (turn % kTurnsPerClockReading == 0 && turn > 0 && clock_says_expired()) return EFI_TIMEOUT;
    poll();
    if (!done) uefi::Stall(kPollPause);
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::net
