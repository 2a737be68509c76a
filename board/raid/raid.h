// The board's RAID driver: its disks, the volumes made of them, and the switch that brings it up.
#pragma once

#include "board/common/board.h"
#include "platform/uefi/variable.h"

namespace vorn::board {

// Set once RAID mode has been enabled in setup; from then on the driver starts.
inline constexpr uefi::VariableKey kRaidModeVariable{u"RaidMode", kBoardGuid};
// The volumes, which survive a reset.
inline constexpr uefi::VariableKey kRaidVolumesVariable{u"RaidVolumes", kBoardGuid};

}  // namespace vorn::board
