// The text console's pop-up menu: a framed list of a caller's items, with greyed items,
// separators, shortcut keys and invisible keys that close it.
#pragma once

#include <span>

#include "platform/protocols/post_flow.h"

namespace vorn::post {

// EFI_SUCCESS with the chosen item's index in `selected`, EFI_ABORTED when cancelled, and
// EFI_UNSUPPORTED when no item can be selected. A null handle reads the driver's own strings.
EFI_STATUS ShowPopupMenu(EFI_HII_HANDLE handle, EFI_STRING_ID title_id, EFI_STRING_ID legend_id,
                         PopupMenuItem* items, uint16_t item_count, uint16_t* selected);

}  // namespace vorn::post
