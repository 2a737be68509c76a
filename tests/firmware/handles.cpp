#include "tests/firmware/handles.h"

#include <algorithm>
#include <cstdarg>

#include "tests/firmware/firmware.h"
#include "tests/firmware/sized_answer.h"

namespace vorn::test {
namespace {

Handles& Self() { return Firmware::Current().handles(); }

template <typename T>
EFI_STATUS AnswerInPool(const std::vector<T>& items, T** buffer, size_t* count) {
  *buffer = static_cast<T*>(Firmware::Current().pool().Copy(
      {reinterpret_cast<const uint8_t*>(items.data()), items.size() * sizeof(T)}));
  *count = items.size();
  return EFI_SUCCESS;
}

// Calls `action` with each GUID and interface of a list that a null GUID ends.
template <typename Action>
EFI_STATUS ForEachPair(va_list pairs, Action action) {
  while (const auto* protocol = va_arg(pairs, const EFI_GUID*))
    TRY(action(*protocol, va_arg(pairs, void*)));
  return EFI_SUCCESS;
}

}  // namespace

void Handles::Serve(EFI_BOOT_SERVICES& services) {
  ServeInstalling(services);
  ServeFinding(services);
  services.ConnectController = [](auto...) { return EFI_NOT_FOUND; };
  services.DisconnectController = [](auto...) { return EFI_SUCCESS; };

  services.OpenProtocol = [](EFI_HANDLE handle, const EFI_GUID* protocol, void** interface,
                             EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes) {
    return Self().Open(handle, *protocol, interface, {agent, controller, attributes, 1});
  };
  services.CloseProtocol = [](EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent,
                              EFI_HANDLE controller) {
    Entry* entry = Self().Find(handle, *protocol);
    const auto theirs = [&](const auto& use) {
      return use.AgentHandle == agent && use.ControllerHandle == controller;
    };
    return entry && std::erase_if(entry->opens, theirs) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
  };
  services.OpenProtocolInformation = [](EFI_HANDLE handle, const EFI_GUID* protocol,
                                        EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** opens,
                                        size_t* count) {
    const Entry* entry = Self().Find(handle, *protocol);
    return entry ? AnswerInPool(entry->opens, opens, count) : EFI_NOT_FOUND;
  };
  services.ProtocolsPerHandle = [](EFI_HANDLE handle, EFI_GUID*** protocols, size_t* count) {
    std::vector<EFI_GUID*> found;
    for (Entry& entry : Self().entries_) {
      if (entry.handle == handle && !Self().Withheld(entry.protocol))
        found.push_back(&entry.protocol);
    }
    return found.empty() ? EFI_INVALID_PARAMETER : AnswerInPool(found, protocols, count);
  };
}

void Handles::ServeInstalling(EFI_BOOT_SERVICES& services) {
  services.InstallProtocolInterface = [](EFI_HANDLE* handle, const EFI_GUID* protocol,
                                         EFI_INTERFACE_TYPE, void* interface) {
    return Self().Install(handle, *protocol, interface);
  };
  services.UninstallProtocolInterface = [](EFI_HANDLE handle, const EFI_GUID* protocol,
                                           void* interface) {
    return Self().Uninstall(handle, *protocol, interface);
  };
  services.ReinstallProtocolInterface = [](EFI_HANDLE handle, const EFI_GUID* protocol,
                                           void* old_interface, void* interface) {
    const EFI_GUID kKeepsTheHandle{};
    TRY(Self().Install(&handle, kKeepsTheHandle, nullptr));
    const ScopeExit release(
        [&] { IgnoreError(Self().Uninstall(handle, kKeepsTheHandle, nullptr)); });
    TRY(Self().Uninstall(handle, *protocol, old_interface));
    return Self().Install(&handle, *protocol, interface);
  };
  services.InstallMultipleProtocolInterfaces = InstallMultiple;
  services.UninstallMultipleProtocolInterfaces = UninstallMultiple;
  services.RegisterProtocolNotify = [](const EFI_GUID* protocol, EFI_EVENT event, void** key) {
    *key = &Self().registrations_.emplace_back(Registration{*protocol, event});
    return EFI_SUCCESS;
  };
}

EFI_STATUS Handles::InstallMultiple(EFI_HANDLE* handle, ...) {
  va_list pairs;
  va_start(pairs, handle);
  const EFI_STATUS status = ForEachPair(pairs, [&](const EFI_GUID& protocol, void* interface) {
    return Self().Install(handle, protocol, interface);
  });
  va_end(pairs);
  return status;
}

EFI_STATUS Handles::UninstallMultiple(EFI_HANDLE handle, ...) {
  va_list pairs;
  va_start(pairs, handle);
  const EFI_STATUS status = ForEachPair(pairs, [&](const EFI_GUID& protocol, void* interface) {
    return Self().Uninstall(handle, protocol, interface);
  });
  va_end(pairs);
  return status;
}

void Handles::ServeFinding(EFI_BOOT_SERVICES& services) {
  services.HandleProtocol = [](EFI_HANDLE handle, const EFI_GUID* protocol, void** interface) {
    return Self().Open(handle, *protocol, interface, {});
  };
  services.LocateProtocol = [](const EFI_GUID* protocol, void* key, void** interface) {
    auto& entries = Self().entries_;
    Self().lookup_log_.push_back(*protocol);
    const auto first = Self().Withheld(*protocol)
                           ? entries.end()
                           : std::ranges::find(entries, *protocol, &Entry::protocol);
    const Entry* found = key ? Self().NextNew(key) : first == entries.end() ? nullptr : &*first;
    *interface = found ? found->interface : nullptr;
    return found ? EFI_SUCCESS : EFI_NOT_FOUND;
  };
  services.LocateHandle = [](EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                             size_t* size, EFI_HANDLE* handles) {
    const std::vector<EFI_HANDLE> found = Self().Search(type, protocol, key);
    return found.empty() ? EFI_NOT_FOUND : AnswerSized(std::span(found), size, handles);
  };
  services.LocateHandleBuffer = [](EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                                   size_t* count, EFI_HANDLE** handles) {
    const std::vector<EFI_HANDLE> found = Self().Search(type, protocol, key);
    return found.empty() ? EFI_NOT_FOUND : AnswerInPool(found, handles, count);
  };
  services.LocateDevicePath = [](const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path,
                                 EFI_HANDLE* handle) {
    return Self().LocateDevicePath(*protocol, path, handle);
  };
}

EFI_HANDLE Handles::Add(const EFI_GUID& protocol, void* interface, EFI_HANDLE handle) {
  const EFI_STATUS status = Install(&handle, protocol, interface);
  VORN_ASSERT(status == EFI_SUCCESS);
  return handle;
}

EFI_HANDLE Handles::AddDevicePath(const uefi::DevicePath& path, EFI_HANDLE handle) {
  return Add(EFI_DEVICE_PATH_PROTOCOL::kGuid,
             const_cast<EFI_DEVICE_PATH_PROTOCOL*>(paths_.emplace_back(path).get()), handle);
}

void Handles::RemoveEverywhere(const EFI_GUID& protocol) {
  entries_.remove_if([&](const Entry& entry) { return entry.protocol == protocol; });
}

void Handles::RemoveHandle(EFI_HANDLE handle) {
  entries_.remove_if([&](const Entry& entry) { return entry.handle == handle; });
}

Handles::Entry* Handles::Find(EFI_HANDLE handle, const EFI_GUID& protocol) {
  for (Entry& entry : entries_) {
    if (entry.handle == handle && entry.protocol == protocol) return &entry;
  }
  return nullptr;
}

Handles::Entry* Handles::Look(EFI_HANDLE handle, const EFI_GUID& protocol) {
  lookup_log_.push_back(protocol);
  return Withheld(protocol) ? nullptr : Find(handle, protocol);
}

bool Handles::Withheld(const EFI_GUID& protocol) const {
  return std::ranges::find(withheld_, protocol) != withheld_.end();
}

bool Handles::Exists(EFI_HANDLE handle) const {
  return std::ranges::find(entries_, handle, &Entry::handle) != entries_.end();
}

Handles::Entry* Handles::NextNew(void* registration) {
  Registration& watch = *static_cast<Registration*>(registration);
  if (Withheld(watch.protocol)) return nullptr;
  for (Entry& entry : entries_) {
    if (entry.protocol != watch.protocol || entry.serial <= watch.reported_serial) continue;
    watch.reported_serial = entry.serial;
    return &entry;
  }
  return nullptr;
}

std::vector<EFI_HANDLE> Handles::Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol,
                                        void* key) {
  std::vector<EFI_HANDLE> found;
  if (type == ByRegisterNotify) {
    if (const Entry* entry = NextNew(key)) found.push_back(entry->handle);
    return found;
  }
  if (type == ByProtocol) lookup_log_.push_back(*protocol);
  for (const Entry& entry : entries_) {
    if (Withheld(entry.protocol)) continue;
    const bool wanted = type == AllHandles ? std::ranges::count(found, entry.handle) == 0
                                           : entry.protocol == *protocol;
    if (wanted) found.push_back(entry.handle);
  }
  return found;
}

EFI_STATUS Handles::Install(EFI_HANDLE* handle, const EFI_GUID& protocol, void* interface) {
  if (*handle && (!Exists(*handle) || Find(*handle, protocol))) return EFI_INVALID_PARAMETER;
  if (!*handle) *handle = reinterpret_cast<EFI_HANDLE>(++last_handle_);
  history_.push_back(protocol);
  entries_.push_back({*handle, protocol, interface, history_.size()});

  std::vector<EFI_EVENT> watchers;
  for (const Registration& watch : registrations_) {
    if (watch.protocol == protocol) watchers.push_back(watch.event);
  }
  for (const EFI_EVENT event : watchers) IgnoreError(events_.Signal(event));
  return EFI_SUCCESS;
}

EFI_STATUS Handles::Uninstall(EFI_HANDLE handle, const EFI_GUID& protocol, void* interface) {
  const Entry* found = Find(handle, protocol);
  if (!found || found->interface != interface)
    return Exists(handle) ? EFI_NOT_FOUND : EFI_INVALID_PARAMETER;
  entries_.remove_if([&](const Entry& entry) { return &entry == found; });
  return EFI_SUCCESS;
}

EFI_STATUS Handles::Open(EFI_HANDLE handle, const EFI_GUID& protocol, void** interface,
                         EFI_OPEN_PROTOCOL_INFORMATION_ENTRY use) {
  Entry* entry = Look(handle, protocol);
  if (!entry) return Exists(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
  if (use.Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER))
    entry->opens.push_back(use);
  if (interface) *interface = entry->interface;
  return EFI_SUCCESS;
}

EFI_STATUS Handles::LocateDevicePath(const EFI_GUID& protocol,
                                     const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* handle) {
  const auto wanted = TRY(uefi::DevicePath::From(*path));
  std::optional<size_t> longest;
  for (const EFI_HANDLE candidate : Search(ByProtocol, &protocol, nullptr)) {
    const auto own = uefi::DevicePath::Of(candidate);
    if (!own || !wanted.StartsWith(*own)) continue;
    const size_t matched = own->bytes().size() - sizeof(EFI_DEVICE_PATH_PROTOCOL);
    if (matched > longest) {
      longest = matched;
      *handle = candidate;
    }
  }
  if (!longest) return EFI_NOT_FOUND;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(
      reinterpret_cast<const uint8_t*>(*path) + *longest);
  return EFI_SUCCESS;
}

}  // namespace vorn::test
