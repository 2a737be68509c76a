// The handle database: protocols, their notifications, and who has opened them.
#pragma once

#include <algorithm>
#include <deque>
#include <list>
#include <vector>

#include "platform/uefi/device_path.h"
#include "tests/firmware/events.h"

namespace vorn::test {

class Handles : Pinned {
 public:
  static void Serve(EFI_BOOT_SERVICES& services);

  explicit Handles(Events& events) : events_(events) {}

  // A null handle asks for a new one.
  EFI_HANDLE Add(const EFI_GUID& protocol, void* interface, EFI_HANDLE handle = nullptr);
  EFI_HANDLE AddDevicePath(const uefi::DevicePath& path, EFI_HANDLE handle = nullptr);
  void RemoveEverywhere(const EFI_GUID& protocol);
  void RemoveHandle(EFI_HANDLE handle);

  // Makes a protocol invisible to every lookup and notification, installed or not, as on a machine
  // that lacks it. Its installers still succeed, and may take it out again.
  void Withhold(const EFI_GUID& protocol) { withheld_.push_back(protocol); }

  size_t installed_protocols() const { return entries_.size(); }
  // Each protocol that was looked for by LocateProtocol, HandleProtocol, OpenProtocol or a search
  // of handles by protocol, in order, found or not.
  const std::vector<EFI_GUID>& lookup_log() const { return lookup_log_; }
  // Keeps only the first `count` of them.
  void ForgetLookupsAfter(size_t count) { lookup_log_.resize(std::min(count, lookup_log_.size())); }
  // Every protocol GUID that was ever installed, in order: signals leave no other trace.
  const std::vector<EFI_GUID>& history() const { return history_; }

 private:
  struct Entry {
    EFI_HANDLE handle;
    EFI_GUID protocol;
    void* interface;
    uint64_t serial;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens;
  };
  struct Registration {
    EFI_GUID protocol;
    EFI_EVENT event;
    uint64_t reported_serial = 0;  // Like OVMF, it also reports what was there before it.
  };

  static void ServeInstalling(EFI_BOOT_SERVICES& services);
  static void ServeFinding(EFI_BOOT_SERVICES& services);
  static EFI_STATUS InstallMultiple(EFI_HANDLE* handle, ...);
  static EFI_STATUS UninstallMultiple(EFI_HANDLE handle, ...);

  Entry* Find(EFI_HANDLE handle, const EFI_GUID& protocol);
  // Find, less what is withheld; notes the lookup.
  Entry* Look(EFI_HANDLE handle, const EFI_GUID& protocol);
  bool Withheld(const EFI_GUID& protocol) const;
  bool Exists(EFI_HANDLE handle) const;
  Entry* NextNew(void* registration);
  std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key);
  EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID& protocol, void* interface);
  EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID& protocol, void* interface);
  EFI_STATUS Open(EFI_HANDLE handle, const EFI_GUID& protocol, void** interface,
                  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY use);
  EFI_STATUS LocateDevicePath(const EFI_GUID& protocol, const EFI_DEVICE_PATH_PROTOCOL** path,
                              EFI_HANDLE* handle);

  Events& events_;
  std::list<Entry> entries_;
  std::list<Registration> registrations_;
  std::list<uefi::DevicePath> paths_;
  std::vector<EFI_GUID> history_;
  std::vector<EFI_GUID> withheld_;
  std::vector<EFI_GUID> lookup_log_;
  uintptr_t last_handle_ = 0x1000;
};

}  // namespace vorn::test
