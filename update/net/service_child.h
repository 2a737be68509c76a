// The children through which the client uses the firmware's network stack, and the one way it
// waits for them: spinning on Poll, with a pause between turns, until a flag is set or a limit
// passes. No wait is without a limit.
#pragma once

#include <chrono>
#include <functional>

#include "platform/base/result.h"
#include "platform/base/scope.h"
#include "platform/uefi/event.h"
#include "platform/uefi/network.h"

namespace vorn::net {

class ServiceChild {
 public:
  ServiceChild() = default;
  ServiceChild(ServiceChild&& other) noexcept { *this = std::move(other); }
  ServiceChild& operator=(ServiceChild&& other) noexcept;
  ~ServiceChild() { Release(); }

  // Creates a child of the binding on the controller and opens its protocol for the agent.
  static Result<ServiceChild> Make(EFI_HANDLE controller, const EFI_GUID& binding,
                                   const EFI_GUID& protocol, EFI_HANDLE agent);

  template <typename Protocol>
  Protocol* As() const {
    return static_cast<Protocol*>(interface_);
  }
  EFI_HANDLE handle() const { return child_; }

 private:
  void Release();

  uefi::ServiceBinding binding_;
  EFI_GUID protocol_{};
  EFI_HANDLE child_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
  void* interface_ = nullptr;
};

// Makes the child into `child` and gives its protocol's interface.
template <typename Protocol>
Result<Protocol*> OpenChild(ServiceChild& child, EFI_HANDLE controller, const EFI_GUID& binding,
                            EFI_HANDLE agent) {
  child = TRY(ServiceChild::Make(controller, binding, Protocol::kGuid, agent));
  return child.template As<Protocol>();
}

// A completion token's event: it only raises its flag, which the waiting code reads.
struct Completion : Pinned {
  Completion() = default;
  EFI_STATUS Create();
  EFI_EVENT handle() const { return event.handle(); }

  volatile bool done = false;
  uefi::Event event;
};

using Duration = std::chrono::milliseconds;

// Calls `poll` until `done` is set, or until the limit has passed (EFI_TIMEOUT).
EFI_STATUS WaitUntil(const volatile bool& done, const std::function<void()>& poll, Duration limit);

}  // namespace vorn::net
