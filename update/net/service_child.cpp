#include "update/net/service_child.h"

#include "platform/uefi/services.h"
#include "update/net/debug_log.h"

namespace vorn::net {
namespace {

// Lets the firmware's own timers and the host's clock move between two polls.
constexpr std::chrono::microseconds kPollPause{50};

}  // namespace

ServiceChild& ServiceChild::operator=(ServiceChild&& other) noexcept {
  Release();
  binding_ = std::exchange(other.binding_, nullptr);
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
  void* service = nullptr;
  if (const EFI_STATUS status = uefi::Boot().HandleProtocol(controller, &binding, &service);
      IsError(status) || !service) {
    DebugPrint("Locate Binding Protocol Fail = %r", status);
    return IsError(status) ? status : EFI_UNSUPPORTED;
  }
  child.binding_ = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(service);
  if (const EFI_STATUS status = child.binding_->CreateChild(child.binding_, &child.child_);
      IsError(status) || !child.child_) {
    DebugPrint("Create Child Fail = %r", status);
    child.child_ = nullptr;
    return IsError(status) ? status : EFI_LOAD_ERROR;
  }
  if (const EFI_STATUS status = uefi::Boot().OpenProtocol(
          child.child_, &protocol, &child.interface_, agent, agent, EFI_OPEN_PROTOCOL_BY_DRIVER);
      IsError(status) || !child.interface_) {
    DebugPrint("Open Protocol Fail Status = %r", status);
    child.interface_ = nullptr;
    return IsError(status) ? status : EFI_LOAD_ERROR;
  }
  return child;
}

void ServiceChild::Release() {
  if (!child_) return;
  if (interface_) {
    if (const EFI_STATUS status = uefi::Boot().CloseProtocol(child_, &protocol_, agent_, agent_);
        IsError(status)) {
      DebugPrint("gBS->CloseProtocol = %r", status);
    }
  }
  if (const EFI_STATUS status = binding_->DestroyChild(binding_, child_); IsError(status)) {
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
  for (int64_t turn = 0; !done; ++turn) {
    if (expired || turn > most_turns) return EFI_TIMEOUT;
    poll();
    if (!done) uefi::Stall(kPollPause);
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::net
