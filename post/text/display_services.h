// The text console's side of PostFlowProtocol's boxes, menus and edit pop-ups, for the boot manager
// and for other drivers. Callers' texts become strings of the driver's own package, so that the
// boxes read them as they read their own.
#pragma once

#include "engine/flow/ports.h"
#include "platform/protocols/post_flow.h"

namespace vorn::post {

// The answer is kNoButtonChosen when the box could not be shown.
EFI_STATUS ShowMessageBox(const char16_t* title, const char16_t* text, MessageBoxType type,
                          uint8_t* answer);

// A hot key ends the box: it is given back in `pressed`, and `answer` is left as it was.
EFI_STATUS ShowMessageBoxWithKeys(const engine::KeyedMessageBox& box);

// Open, update and close a box with a progress bar. `box` is the caller's handle to it.
EFI_STATUS ShowProgressBox(const engine::ProgressBoxRequest& request);

// Returns at once; the box goes when its timer fires. With 0 seconds it stays.
EFI_STATUS ShowTimedPopup(const char16_t* title, const char16_t* text, uint64_t seconds,
                          EFI_EVENT* timer);

// EFI_ABORTED when cancelled, leaving the items' texts as they were.
EFI_STATUS ShowEditPopup(const engine::EditPopupRequest& popup);

}  // namespace vorn::post
