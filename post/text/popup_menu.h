// The text console's pop-up menu: a framed list of a caller's items, with greyed items,
// separators, shortcut keys and invisible keys that close it.
#pragma once

#include "engine/flow/ports.h"

namespace vorn::post {

// EFI_SUCCESS with the chosen item's index in `selected`, EFI_ABORTED when cancelled, and
// EFI_UNSUPPORTED when no item can be selected. A null handle reads the driver's own strings.
EFI_STATUS ShowPopupMenu(const engine::PopupMenuRequest& request);

}  // namespace vorn::post
