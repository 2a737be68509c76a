// The dialog behind the top bar's clock: the date and the time as six number fields, following the
// clock until the user edits one of them, and set on "Save".
#pragma once

#include "frontend/menu/layout_record.h"
#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

void ShowDateTimeDialog();

// What the dialog would write now; for its tests.
struct ClockDialogState {
  EFI_TIME time{};
  bool live = false;  // Until a field is edited, the fields follow the clock.
};
ClockDialogState& ClockDialog();

// The six fields, and the items that edit them.
enum class ClockPart : uint8_t { kYear, kMonth, kDay, kHour, kMinute, kSecond };
inline constexpr ItemId kFirstClockField = 16;
constexpr ItemId ClockFieldItem(ClockPart part) {
  return kFirstClockField + static_cast<ItemId>(part);
}

}  // namespace vorn::frontend
