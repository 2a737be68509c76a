#include "engine/variables/refresh_groups.h"

#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "engine/variables/ports.h"
#include "platform/uefi/event.h"

namespace vorn::engine {
namespace {

struct Member {
  ControlInfo control;
  volatile bool signalled = false;
  uefi::Event event;
};

struct RefreshEventList {
  std::vector<std::shared_ptr<Member>> members;
};

std::vector<std::shared_ptr<Member>>& Members() { return Global<RefreshEventList>().members; }

void RefreshControl(const ControlInfo& control) {
  // The code that was interrupted may be half-way through a change of its own.
  const ScopedValue kept(KeptPreviousValues(), {});
  EFI_STATUS status = ReloadControlValue(control);
  if (control.flags.Has(ControlFlag::kInteractive)) {
    SavePreviousValue(&control);
    status = CallControlCallback(control, EngineAction::kChange);
  }
  TextApplicationPort& application = Port<TextApplicationPort>();
  if (!IsError(status) && application.CurrentPage() == control.page_id) application.RequestRedraw();
}

void RefreshSignalledControls() {
  // A driver's callback can change the list.
  for (const auto& member : std::vector(Members())) {
    if (!member->signalled || !member->event) continue;
    member->signalled = false;
    RefreshControl(member->control);
  }
}

// The notify function of a refresh group's event: the refresh waits for the holds to go.
void RefreshGroupNotify(volatile bool& signalled) {
  signalled = true;
  RunWhenReleased(RefreshSignalledControls);
}

template <typename Predicate>
void CloseMembers(Predicate matches) {
  const RefreshHold hold;
  for (const auto& member : Members()) {
    if (matches(*member)) member->event.Close();
  }
  std::erase_if(Members(), [](const auto& member) { return !member->event; });
}

}  // namespace

EFI_STATUS AddRefreshEvent(const ControlInfo& control, const EFI_GUID& refresh_group_guid) {
  const RefreshHold hold;
  auto member = std::make_shared<Member>();
  member->control = control;
  auto event = uefi::Event::InGroup(
      refresh_group_guid, [&signalled = member->signalled] { RefreshGroupNotify(signalled); });
  if (!event) return EFI_UNSUPPORTED;
  member->event = *std::move(event);
  Members().push_back(std::move(member));
  return EFI_SUCCESS;
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  CloseMembers([handle](const Member& member) { return member.control.handle == handle; });
}

void CloseAllRefreshEvents() {
  CloseMembers([](const Member&) { return true; });
}

}  // namespace vorn::engine
