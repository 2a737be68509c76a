#include "platform/uefi/protocol.h"

#include "platform/uefi/pool.h"
#include "platform/uefi/services.h"

namespace vorn::uefi {
namespace {

std::vector<EFI_HANDLE> FindHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (IsError(Boot().LocateHandleBuffer(search, protocol, nullptr, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return {handles, handles + count};
}

}  // namespace

void* LocateInterface(const EFI_GUID& protocol) {
  void* interface = nullptr;
  return IsError(Boot().LocateProtocol(&protocol, nullptr, &interface)) ? nullptr : interface;
}

void* InterfaceOn(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  return IsError(Boot().HandleProtocol(handle, &protocol, &interface)) ? nullptr : interface;
}

Result<void*> FindInterfaceOn(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  TRY(Boot().HandleProtocol(handle, &protocol, &interface));
  return interface;
}

Result<void*> OpenProtocol(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE agent,
                           EFI_HANDLE controller, uint32_t attributes) {
  void* interface = nullptr;
  TRY(Boot().OpenProtocol(handle, &protocol, &interface, agent, controller, attributes));
  return interface;
}

EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE agent,
                         EFI_HANDLE controller) {
  return Boot().CloseProtocol(handle, &protocol, agent, controller);
}

bool IsInstalled(const EFI_GUID& protocol) { return !HandlesWith(protocol).empty(); }

std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol) {
  return FindHandles(ByProtocol, &protocol);
}

std::vector<EFI_HANDLE> EveryHandle() { return FindHandles(AllHandles, nullptr); }

Result<Buffer> HandleBufferWith(const EFI_GUID& protocol) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  TRY(Boot().LocateHandleBuffer(ByProtocol, &protocol, nullptr, &count, &handles));
  return Buffer::Adopt(handles, count * sizeof(EFI_HANDLE));
}

std::vector<EFI_GUID> ProtocolsOn(EFI_HANDLE handle) {
  EFI_GUID** list = nullptr;
  size_t count = 0;
  if (IsError(Boot().ProtocolsPerHandle(handle, &list, &count))) return {};
  const PoolPtr<EFI_GUID*> owner(list);
  std::vector<EFI_GUID> protocols;
  for (const EFI_GUID* protocol : std::span(list, count)) protocols.push_back(*protocol);
  return protocols;
}

std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpeningsOf(EFI_HANDLE handle,
                                                            const EFI_GUID& protocol) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  size_t count = 0;
  if (IsError(Boot().OpenProtocolInformation(handle, &protocol, &entries, &count))) return {};
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
  return {entries, entries + count};
}

Result<EFI_HANDLE> InstallInterface(const EFI_GUID& protocol, const void* interface,
                                    EFI_HANDLE handle) {
  TRY(Boot().InstallProtocolInterface(&handle, &protocol, EFI_NATIVE_INTERFACE,
                                      const_cast<void*>(interface)));
  return handle;
}

EFI_STATUS ReinstallInterface(EFI_HANDLE handle, const EFI_GUID& protocol, const void* earlier,
                              const void* interface) {
  return Boot().ReinstallProtocolInterface(handle, &protocol, const_cast<void*>(earlier),
                                           const_cast<void*>(interface));
}

EFI_STATUS UninstallInterface(EFI_HANDLE handle, const EFI_GUID& protocol, const void* interface) {
  return Boot().UninstallProtocolInterface(handle, &protocol, const_cast<void*>(interface));
}

EFI_STATUS ConnectController(EFI_HANDLE controller) {
  return Boot().ConnectController(controller, nullptr, nullptr, true);
}

EFI_STATUS DisconnectController(EFI_HANDLE controller) {
  return Boot().DisconnectController(controller, nullptr, nullptr);
}

Result<Installation> Installation::Make(const EFI_GUID& protocol, const void* interface,
                                        EFI_HANDLE handle) {
  Installation made;
  made.protocol_ = protocol;
  made.interface_ = const_cast<void*>(interface);
  made.handle_ = TRY(InstallInterface(protocol, interface, handle));
  return made;
}

Installation& Installation::operator=(Installation&& other) noexcept {
  Withdraw();
  handle_ = std::exchange(other.handle_, nullptr);
  protocol_ = other.protocol_;
  interface_ = other.interface_;
  return *this;
}

void Installation::Withdraw() {
  if (const EFI_HANDLE handle = std::exchange(handle_, nullptr)) {
    // A protocol that another driver holds open stays installed; nothing else can be done.
    IgnoreError(UninstallInterface(handle, protocol_, interface_));
  }
}

// A pulse that cannot be installed is a notice the watchers miss, and no more.
void PulseProtocolGuid(const EFI_GUID& guid) { IgnoreError(Installation::Make(guid, nullptr)); }

}  // namespace vorn::uefi
