// Loading and starting images, as children of the running one.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::uefi {

// A boot selection, which the firmware may also look for through the load-file protocols. An
// image that fails, even one refused by the security policy, is unloaded at once.
Result<EFI_HANDLE> LoadImage(const EFI_DEVICE_PATH_PROTOCOL* path);
// An image already in memory, which comes from no device. Fails as above.
Result<EFI_HANDLE> LoadImage(ByteSpan image);

// The image's own exit status.
EFI_STATUS StartImage(EFI_HANDLE image);
EFI_STATUS UnloadImage(EFI_HANDLE image);

}  // namespace vorn::uefi
