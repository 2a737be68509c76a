// The board's RAID driver: its disks, the volumes made of them, and the switch that brings it up.
#pragma once

#include "board/common/board.h"
#include "platform/uefi/variable.h"

namespace vorn::board {

// Set once RAID mode has been chosen in setup; from then on the driver starts.
inline constexpr uefi::VariableKey kRaidModeVariable{u"RaidMode", kBoardGuid};
// What asks for it: the wizard's request to open on its RAID pages after the reset.
inline constexpr uefi::VariableKey kWizardRaidFlagVariable{
    u"WizardRaidFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
// The volumes, which survive a reset.
inline constexpr uefi::VariableKey kRaidVolumesVariable{u"RaidVolumes", kBoardGuid};

}  // namespace vorn::board
