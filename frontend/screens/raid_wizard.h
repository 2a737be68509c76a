// The RAID wizard: the second section of the wizard pop-up. It lists the disks that the board's
// RAID driver offers, asks for the kind of port, a storage function and a RAID level, warns twice,
// and has the driver create the volume; setup then ends with a reset.
#pragma once

#include <span>

#include "frontend/screens/wizard_layout.h"

namespace vorn::frontend::wizard {

inline constexpr ItemId kRaidSection = 0xD008 + kItemOffset;

std::span<const LayoutRecord> RaidSectionLayout();
// Gives the section's buttons their handlers.
void BindRaidSection(MenuNode& section);
// Port selection when the RAID driver is there, else the page that enables RAID mode. Gives the
// control that has the focus.
MenuNode* ShowFirstRaidPage();

}  // namespace vorn::frontend::wizard
