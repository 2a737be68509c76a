// What kind of device a boot option starts from, as the boot pages picture it.
#pragma once

#include <cstdint>

namespace vorn::post {

enum class BootDeviceKind : uint8_t { kFloppy = 1, kHardDisk = 2, kOptical = 3, kUsb = 5 };

// From the first node of the option's path; a hard disk when nothing tells otherwise.
BootDeviceKind GetBootDeviceKind(uint16_t option_number);

}  // namespace vorn::post
