// The board's flash chip and the driver that every firmware image for this board carries: it
// checks that an image is whole and meant for this board, and writes it to the chip.
#pragma once

#include <string_view>

#include "platform/uefi/abi/types.h"

namespace vorn::board {

// The chip is a block device of its own, directly on the root bus.
inline constexpr uint8_t kFlashPciDevice = 0x15;
inline constexpr std::string_view kBoardModel = "ZELTA Q9-ULTRA";

// Installs the flash protocol on a new handle.
EFI_STATUS StartFlashDriver(EFI_HANDLE image);

}  // namespace vorn::board
