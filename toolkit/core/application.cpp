// The loops, with their messages and timers.
#include "toolkit/core/application.h"

#include <algorithm>

#include "platform/hardware/profile.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/deferred_call.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/ports.h"

namespace vorn::toolkit {
namespace {

template <typename Slot, size_t kCount>
bool TakeFreeSlot(std::array<Slot, kCount>& slots, const Slot& entry) {
  const auto free = std::ranges::find_if(slots, [](const Slot& slot) { return !slot.client; });
  if (free == slots.end()) return false;
  *free = entry;
  return true;
}

}  // namespace

CApplication& CApplication::GetInstance() { return Global<CApplication>(); }

void CApplication::Run() {
  // A quit asked for before the loop began ends it at once; the next run starts afresh.
  while (!quit_) RunPass();
  quit_ = false;
}

void CApplication::RunPass() {
  ServeScreenAndInput();
  if (Shared().page_switch_request) {
    Port<PageSwitchPort>().SwitchPage();
    Shared().page_switch_request = false;
  }
  Port<EnginePort>().ApplyHiiNotifications();
  CDeferredCallList::GetInstance().RunPending();
  if (pointer_source_) pointer_source_->Idle();
}

void CApplication::RunModal() {
  modal_quit_ = false;
  while (!modal_quit_) {
    ServeScreenAndInput();
    CDeferredCallList::GetInstance().RunPending();
    if (Shared().modal_single_pass_flag) modal_quit_ = true;
  }
}

void CApplication::ServeScreenAndInput() {
  bool served = false;
  for (const ApplicationMessage message :
       {ApplicationMessage::kRender, ApplicationMessage::kPaint, ApplicationMessage::kAnimate}) {
    if (!std::exchange(Pending(message), false)) continue;
    DispatchMessage(message);
    served = true;
  }
  // A pass with nothing to draw ends the answer to the last key.
  if (!served) hardware::ProfileAnswerEnds();
  PollKeys();
  PollPointer();
  RunTimers();
}

bool CApplication::AddMessageHandler(CMessageHandler& handler, ApplicationMessage message,
                                     uint32_t parameter) {
  return TakeFreeSlot(message_handlers_, {&handler, message, parameter});
}

void CApplication::DispatchMessage(ApplicationMessage message) {
  for (const MessageHandlerSlot& slot : message_handlers_) {
    if (slot.client && slot.message == message) slot.client->OnMessage(message, slot.parameter);
  }
}

bool CApplication::AddTimer(CTimerClient& client, std::chrono::milliseconds period) {
  VORN_ASSERT(period.count() > 0);
  return TakeFreeSlot(timers_, {&client, period, Now()});
}

// A timer catches up on the periods that it missed and keeps its phase. Each period is booked
// before the call, or a modal loop opened by the client would run it again.
void CApplication::RunTimers() {
  const std::chrono::milliseconds now = Now();
  for (ApplicationTimer& timer : timers_) {
    while (timer.client && now - timer.last_run >= timer.period) {
      timer.last_run += timer.period;
      timer.client->OnTimer();
    }
  }
}

}  // namespace vorn::toolkit
