// The Boot#### options that the board makes by itself.
#pragma once

#include "platform/uefi/device_path.h"

namespace vorn::board {

// An active option at the end of the boot order. Gives its number.
Result<uint16_t> AddOption(std::u16string_view description, const uefi::DevicePath& path);

// OVMF adds an option for its own menu, and hot keys that lead there, at every start.
void RemoveMachineMenu();

// Adds an option for each volume that has the standard's removable-media loader, at the end of the
// boot order, and removes those of volumes that are gone. Other options are left alone.
// Gives the names of the volumes that it found.
std::vector<std::u16string> UpdateDiskOptions();

}  // namespace vorn::board
