// What the board does with the entry chosen in a boot menu: note that the menu was used, then boot
// the entry and, should it come back, every other enabled one. A menu left with Esc boots the
// machine's own order instead.
#pragma once

#include "platform/uefi/variable.h"

namespace vorn::post {

inline constexpr uefi::VariableKey kBbsPopupCalledVariable{
    u"BbsPopupCalled", "B540A530-6978-4DA7-91CB-7207D764D262"_guid};
inline constexpr uint32_t kBbsPopupCalled = 0x55AA55AA;

void BootSelectedThenRest();
void MarkBbsPopupCalled();

}  // namespace vorn::post
