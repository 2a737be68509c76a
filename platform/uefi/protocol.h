// Finding and publishing protocols. A protocol's type carries its GUID as `kGuid`.
#pragma once

#include <vector>

#include "platform/base/result.h"
#include "platform/uefi/abi/tables.h"
#include "platform/uefi/pool.h"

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

// The same with the firmware's failure, for a caller that passes it on.
Result<void*> FindInterfaceOn(EFI_HANDLE handle, const EFI_GUID& protocol);

// Opens the protocol of the handle for an agent and its controller; CloseProtocol ends that.
Result<void*> OpenProtocol(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE agent,
                           EFI_HANDLE controller, uint32_t attributes);
EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE agent,
                         EFI_HANDLE controller);

// Also true for a protocol that is only a marker, with a null interface.
bool IsInstalled(const EFI_GUID& protocol);

// In the order of installation.
std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> EveryHandle();

template <typename Protocol>
std::vector<EFI_HANDLE> HandlesWith() {
  return HandlesWith(Protocol::kGuid);
}

// The handles with that protocol as the firmware's pool array of them, for a caller that hands
// it on; the firmware's failure where there are none.
Result<Buffer> HandleBufferWith(const EFI_GUID& protocol);

std::vector<EFI_GUID> ProtocolsOn(EFI_HANDLE handle);
// Who has that protocol of the handle open, and for what.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpeningsOf(EFI_HANDLE handle,
                                                            const EFI_GUID& protocol);

// Installs a protocol for good, or a marker with a null interface. A null handle asks for a new
// one; the handle it went on is given.
Result<EFI_HANDLE> InstallInterface(const EFI_GUID& protocol, const void* interface,
                                    EFI_HANDLE handle = nullptr);
// Puts `interface` in the place of `earlier`, telling those that watch the protocol.
EFI_STATUS ReinstallInterface(EFI_HANDLE handle, const EFI_GUID& protocol, const void* earlier,
                              const void* interface);
EFI_STATUS UninstallInterface(EFI_HANDLE handle, const EFI_GUID& protocol, const void* interface);

// Has the drivers that can manage the controller, and all below it, start on it.
EFI_STATUS ConnectController(EFI_HANDLE controller);
// Has every driver that manages the controller stop.
EFI_STATUS DisconnectController(EFI_HANDLE controller);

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
