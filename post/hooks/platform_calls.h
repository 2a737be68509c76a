// The board's hooks that hand over to the platform's modules at fixed points of the POST, of setup
// and of the boot, and a few small services of the board.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

namespace vorn::post {

// Drivers that wait for the keyboard join this event group; it is signalled once text input is
// there.
inline constexpr EFI_GUID kConsoleInReadyEventGuid = "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;

// Resets at once when a platform module has asked for it.
void CheckPendingReset();
void SignalConsoleInReady();

void PlatformSetupEntry();
void PlatformBeforeStartImage();
void PlatformAfterStartImage();

// Starts the other system's boot manager from a fixed disk, when the platform asks for that.
void LaunchOsBootManager();

void CountSetupSaves();

}  // namespace vorn::post
