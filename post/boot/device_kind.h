// What kind of device a boot option starts from, as the boot pages picture it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/uefi/device_path.h"

namespace vorn::post {

enum class BootDeviceKind : uint8_t {
  kFloppy = 1,
  kHardDisk = 2,
  kOptical = 3,
  kUsb = 5,
  kNetwork = 6,
  kNvme = 7,
};

// From the nodes of the option's path, the drive it leads to where the path itself cannot tell a
// CD drive from a disk; a hard disk when nothing tells otherwise.
BootDeviceKind GetBootDeviceKind(uint16_t option_number);
BootDeviceKind GetDeviceKind(const uefi::DevicePath& path);

// A name as the boot pages and menus show it: the device's kind in words after it, where a cut
// name still keeps it at its end.
std::u16string WithDeviceKind(std::u16string name, BootDeviceKind kind);
// Entry `index` of the boot entries in option-list order, named so; nothing for a hidden one.
std::optional<std::u16string> GetBootEntryNameWithKind(size_t index);

}  // namespace vorn::post
