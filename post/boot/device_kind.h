// What kind of device a boot option starts from, as the boot pages picture it.
#pragma once

#include <cstdint>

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

}  // namespace vorn::post
