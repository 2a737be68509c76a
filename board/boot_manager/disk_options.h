// The Boot#### options that the board makes by itself.
#pragma once

namespace vorn::board {

// OVMF adds an option for its own menu, and hot keys that lead there, at every start.
void RemoveMachineMenu();

// Adds an option for each volume that has the standard's removable-media loader, at the end of the
// boot order, and removes those of volumes that are gone. Other options are left alone.
void UpdateDiskOptions();

}  // namespace vorn::board
