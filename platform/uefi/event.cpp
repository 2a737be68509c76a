#include "platform/uefi/event.h"

#include "platform/uefi/services.h"

namespace vorn::uefi {

struct Event::State {
  std::shared_ptr<const Notify> notify;
  EFI_EVENT handle = nullptr;
  void* registration = nullptr;
};

void Event::Closer::operator()(State* state) const {
  const std::unique_ptr<State> owned(state);
  // An event the firmware no longer knows is closed already.
  if (owned->handle) IgnoreError(Boot().CloseEvent(owned->handle));
}

void Event::Dispatch(EFI_EVENT, void* context) {
  // Our own reference keeps the function alive should it close the event.
  const std::shared_ptr<const Notify> notify = static_cast<State*>(context)->notify;
  (*notify)();
}

Result<Event> Event::Make(uint32_t type, Notify notify, EFI_TPL level, const EFI_GUID* group) {
  const EFI_EVENT_NOTIFY function = notify ? Dispatch : nullptr;
  if (notify && !(type & EVT_NOTIFY_WAIT)) type |= EVT_NOTIFY_SIGNAL;

  Event event;
  event.state_.reset(new State{std::make_shared<const Notify>(std::move(notify))});
  State& state = *event.state_;
  TRY(Boot().CreateEventEx(type, level, function, &state, group, &state.handle));
  return event;
}

Result<Event> Event::Create(Notify notify, EFI_TPL level) {
  return Make(EVT_TIMER, std::move(notify), level, nullptr);
}

Result<Event> Event::InGroup(const EFI_GUID& group, Notify notify, EFI_TPL level) {
  return Make(0, std::move(notify), level, &group);
}

Result<Event> Event::After(Duration delay, Notify notify, EFI_TPL level) {
  Event event = TRY(Create(std::move(notify), level));
  TRY(event.SetTimer(TimerRelative, delay));
  return event;
}

Result<Event> Event::Every(Duration period, Notify notify, EFI_TPL level) {
  Event event = TRY(Create(std::move(notify), level));
  TRY(event.SetTimer(TimerPeriodic, period));
  return event;
}

Result<Event> Event::OnWait(Notify notify, EFI_TPL level) {
  return Make(EVT_NOTIFY_WAIT, std::move(notify), level, nullptr);
}

Result<Event> Event::OnProtocol(const EFI_GUID& protocol, Notify notify, EFI_TPL level) {
  Event event = TRY(Make(0, std::move(notify), level, nullptr));
  TRY(Boot().RegisterProtocolNotify(&protocol, event.handle(), &event.state_->registration));
  return event;
}

EFI_EVENT Event::handle() const { return state_ ? state_->handle : nullptr; }

void Event::Signal() const {
  if (state_) IgnoreError(SignalEvent(handle()));  // Signalling a live event cannot fail.
}

bool Event::Check() const { return state_ && CheckEvent(handle()); }

EFI_STATUS Event::SetTimer(EFI_TIMER_DELAY type, Duration time) const {
  return Boot().SetTimer(handle(), type, time.count());
}

EFI_HANDLE Event::NextNewHandle() const {
  EFI_HANDLE next = nullptr;
  size_t size = sizeof(EFI_HANDLE);
  if (!state_) return nullptr;
  // Without a new handle `next` stays null, which says so.
  IgnoreError(Boot().LocateHandle(ByRegisterNotify, nullptr, state_->registration, &size, &next));
  return next;
}

Result<size_t> WaitForAny(std::span<EFI_EVENT> events) {
  size_t index = 0;
  TRY(Boot().WaitForEvent(events.size(), events.data(), &index));
  return index;
}

EFI_STATUS WaitFor(EFI_EVENT event) { return WaitForAny({&event, 1}).status(); }

EFI_STATUS SignalEvent(EFI_EVENT event) { return Boot().SignalEvent(event); }

bool CheckEvent(EFI_EVENT event) { return Boot().CheckEvent(event) == EFI_SUCCESS; }

void SignalEventGroup(const EFI_GUID& group) {
  if (const auto member = Event::InGroup(group, [] {})) member->Signal();
}

}  // namespace vorn::uefi
