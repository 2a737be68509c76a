// Names that tell the user which drive a boot option is on.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/device_path.h"

namespace vorn::post {

// The board's connectors. Lower values are its SATA ports, counted from 0.
enum class SataPortCode : uint32_t { kFirstM2 = 6, kSecondM2 = 7, kNoLabel = 255 };

SataPortCode GetSataPortCode(EFI_HANDLE disk);

// What the drivers call the drive; empty when none says.
std::u16string GetDiskControllerName(EFI_HANDLE disk);

// The description with the drive added. Nothing when there is nothing to add to it.
std::optional<std::u16string> BootDeviceDisplayName(const uefi::DevicePath& short_form,
                                                    std::u16string_view description);

// A member of EnterSetupHook.
void RenameHardDriveBootOptions();

}  // namespace vorn::post
