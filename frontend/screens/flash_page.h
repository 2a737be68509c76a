// The flash utility: a full-screen page that walks the folders of a volume, shows what an image
// file holds, and after two questions writes it to the board's flash.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

// Shows the page over whatever setup shows and returns; the main loop then drives it. Leaving it
// brings back what was there.
void RunFlashUtility();

// A start asked for through EnterQvUpdate opens the utility at once; the request is used up.
bool FlashUtilityRequested();
// Asks for the utility at the next start, or withdraws the request.
EFI_STATUS RequestFlashUtility(bool at_next_start);

}  // namespace vorn::frontend
