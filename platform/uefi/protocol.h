// Finding and publishing protocols. A protocol's type carries its GUID as `kGuid`.
#pragma once

#include <vector>

#include "platform/base/result.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::uefi {

// These give null for a protocol that is not there.
void* LocateInterface(const EFI_GUID& protocol);
void* InterfaceOn(EFI_HANDLE handle, const EFI_GUID& protocol);

template <typename Protocol>
Protocol* Locate() {
  return static_cast<Protocol*>(LocateInterface(Protocol::kGuid));
}

template <typename Protocol>
Protocol* ProtocolOn(EFI_HANDLE handle) {
  return static_cast<Protocol*>(InterfaceOn(handle, Protocol::kGuid));
}

// The same for callers that cannot go on without it, with the firmware's own failure codes.
template <typename Protocol>
Result<Protocol*> Require() {
  if (Protocol* found = Locate<Protocol>()) return found;
  return EFI_NOT_FOUND;
}

template <typename Protocol>
Result<Protocol*> RequireOn(EFI_HANDLE handle) {
  if (Protocol* found = ProtocolOn<Protocol>(handle)) return found;
  return EFI_UNSUPPORTED;
}

// Also true for a protocol that is only a marker, with a null interface.
bool IsInstalled(const EFI_GUID& protocol);

// In the order of installation.
std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> EveryHandle();

template <typename Protocol>
std::vector<EFI_HANDLE> HandlesWith() {
  return HandlesWith(Protocol::kGuid);
}

std::vector<EFI_GUID> ProtocolsOn(EFI_HANDLE handle);
// Who has that protocol of the handle open, and for what.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpeningsOf(EFI_HANDLE handle,
                                                            const EFI_GUID& protocol);

// An installed protocol, which is withdrawn when this object goes.
class [[nodiscard]] Installation {
 public:
  Installation() = default;
  Installation(Installation&& other) noexcept { *this = std::move(other); }
  Installation& operator=(Installation&& other) noexcept;
  ~Installation() { Withdraw(); }

  // A null handle asks for a new one.
  static Result<Installation> Make(const EFI_GUID& protocol, const void* interface,
                                   EFI_HANDLE handle = nullptr);

  explicit operator bool() const { return handle_ != nullptr; }
  EFI_HANDLE handle() const { return handle_; }
  void Withdraw();

 private:
  EFI_HANDLE handle_ = nullptr;
  EFI_GUID protocol_{};
  void* interface_ = nullptr;
};

template <typename Protocol>
Result<Installation> Install(Protocol& interface, EFI_HANDLE handle = nullptr) {
  return Installation::Make(Protocol::kGuid, &interface, handle);
}

// Tells every driver that watches the GUID, by installing it and at once withdrawing it.
void PulseProtocolGuid(const EFI_GUID& guid);

}  // namespace vorn::uefi
