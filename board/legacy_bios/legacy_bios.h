// A model of a compatibility support module, with a few drives of its own. None has a boot sector.
#pragma once

#include "board/common/board.h"
#include "platform/uefi/variable.h"

namespace vorn::board {

// The module starts only when this variable exists.
inline constexpr uefi::VariableKey kLegacySupportVariable{u"LegacySupport", kBoardGuid};
// The BBS index of each device that was tried since power-on, a byte each.
inline constexpr uefi::VariableKey kLegacyAttemptsVariable{u"LegacyAttempts", kBoardGuid};

EFI_STATUS StartLegacyBios(EFI_HANDLE image);

}  // namespace vorn::board
