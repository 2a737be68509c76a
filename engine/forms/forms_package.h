// The engine's own copy of a package list's forms.
#pragma once

#include <memory>
#include <string>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"
#include "platform/uefi/device_path.h"

namespace vorn::engine {

// With its package header. The controls that are made from it keep it alive.
using FormsPackage = std::shared_ptr<const Bytes>;

// The list's first forms package; null unless that is a well-formed form set.
FormsPackage GetFormPackage(EFI_HII_HANDLE handle);

// The device path of the driver that owns the list, and that as text.
Result<uefi::DevicePath> GetHandleDevicePath(EFI_HII_HANDLE handle);
Result<std::u16string> GetHandleDevicePathText(EFI_HII_HANDLE handle);
bool IsListOfDevice(EFI_HII_HANDLE handle, const std::u16string& device_path);

// Of the RAID driver's package lists, the one that `ordinal` others come before.
// NoRaidHiiHandle() when there is none.
EFI_HII_HANDLE FindRaidHiiHandle(size_t ordinal);
inline EFI_HII_HANDLE NoRaidHiiHandle() { return reinterpret_cast<EFI_HII_HANDLE>(UINTPTR_MAX); }

}  // namespace vorn::engine
