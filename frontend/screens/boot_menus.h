// The boot override list that F8 at the logo asks for, shown before setup's pages, and the boot
// that follows the choice.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

// Lists the boot entries, then "Enter Setup". A choice is booted, then the other entries in turn;
// "Enter Setup", or a boot that comes back, goes on into setup. The screen is as it was after.
void RunPostBootMenu();

// Leaves the choice in the boot-now list, or asks for setup. Esc, or a list closed without a
// pick, chooses the first entry, and the platform is told that the boot is near.
EFI_STATUS ShowBootNowList();

}  // namespace vorn::frontend
