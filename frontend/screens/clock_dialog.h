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

// The years that the board's clock keeps; a date is taken into them, and its day cut to the
// length of its month.
inline constexpr uint16_t kFirstClockYear = 1998;
inline constexpr uint16_t kLastClockYear = 2097;
void LimitClockDate(EFI_TIME& time);

}  // namespace vorn::frontend
