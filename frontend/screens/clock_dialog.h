// The dialog behind the top bar's clock: the date and the time, following the clock until the user
// edits one of them, and set on "Save".
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

void ShowDateTimeDialog();

// What the dialog would write now; for its tests.
struct ClockDialogState {
  EFI_TIME time{};
  bool live = false;  // Until a field is edited, the fields follow the clock.
};
ClockDialogState& ClockDialog();

}  // namespace vorn::frontend
