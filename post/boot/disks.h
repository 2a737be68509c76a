// From a boot option's device path to the drive behind it.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/device_path.h"

namespace vorn::post {

// The full path for one that begins at a partition. Fails when no drive has that partition.
Result<uefi::DevicePath> ExpandHdDevicePath(const uefi::DevicePath& short_form);

// The drive that holds a partition; any other handle is its own answer.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle);

// " (476837MB) ", for a path that leads through a drive with a medium in it.
std::optional<std::u16string> GetDiskSizeText(const uefi::DevicePath& path);

std::u16string WithoutTrailingBlanks(std::u16string_view text);

}  // namespace vorn::post
