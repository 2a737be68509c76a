// The driver's entry.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn::driver {

// Prepares the engine and publishes its protocols. It shows nothing: the POST screen comes with the
// consoles, and setup with RunPostFlow or SendForm. After a failure the caller releases the
// globals, which withdraws whatever was published.
EFI_STATUS SetupDriverEntry(EFI_HANDLE image);

}  // namespace vorn::driver
