// The POST from the moment the drivers are connected: the wait for keys, setup, and the boot.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn::engine {

// Returns only when a fast boot is given up, or from a nested call, which just runs setup.
EFI_STATUS RunPostFlow();

// The one way into the setup user interface.
EFI_STATUS RunSetupUi();

// Runs PostTickHook, which polls the keys. `timer` is the timer that caused it, if one did.
void RunPostTick(EFI_EVENT timer = nullptr);

// The first member of BeforeStartImageHook.
void CancelPostTimeout();

}  // namespace vorn::engine
