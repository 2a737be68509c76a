// The one place to which every widget of every menu tree reports.
#pragma once

#include "frontend/menu/menu_item.h"
#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

void HandleControlEvent(MenuItemDescriptor& descriptor, toolkit::ControlEvent& event);

// After a commit of the language question: when the cache now holds another language than the
// one shown, it becomes the language of the moment, and every page is read again at the next
// refresh. True when the language changed.
bool AdoptCachedLanguage();

// The years that the board's clock keeps.
inline constexpr uint16_t kFirstClockYear = 1998;
inline constexpr uint16_t kLastClockYear = 2097;
// The rest of what the clock keeps, whatever the fields let one type.
inline constexpr uint8_t kLastMonth = 12;
inline constexpr uint8_t kLastHour = 23;
inline constexpr uint8_t kLastMinute = 59;

// The clock that the setup sets: the year stays within what the board's clock keeps, and a day
// that the month or year no longer has becomes the month's last.
void LimitEditedTime(EFI_TIME& time);

}  // namespace vorn::frontend
