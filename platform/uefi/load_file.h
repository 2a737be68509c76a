// Files that a device hands over whole, such as a boot image that a network card fetches.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/device_path.h"

namespace vorn::uefi {

// The size of the file at `path`, or the device's failure when it does not say.
Result<size_t> LoadFileSize(EFI_LOAD_FILE_PROTOCOL& device, const DevicePath& path);
// The file into `into`, which must hold all of it.
EFI_STATUS LoadFile(EFI_LOAD_FILE_PROTOCOL& device, const DevicePath& path, MutableByteSpan into);

}  // namespace vorn::uefi
