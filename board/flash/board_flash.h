// The board's flash chip and the driver that every firmware image for this board carries: it
// checks that an image is whole and meant for this board, and writes it to the chip.
#pragma once

#include <string_view>

#include "platform/uefi/abi/types.h"

namespace vorn::board {

// The chip is a block device of its own, directly on the root bus.
inline constexpr uint8_t kFlashPciDevice = 0x15;
inline constexpr std::string_view kBoardModel = "ZELTA Q9-ULTRA";
// The chip erases and programs sectors of this size, and the driver reports each one it has
// written, so that a progress bar moves in small steps through a write of several megabytes.
inline constexpr size_t kFlashSectorSize = 4 * 1024;

// What the chip holds when the board leaves the factory.
inline constexpr std::string_view kShippedVersionMajor = "42";
inline constexpr std::string_view kShippedVersionMinor = "07";
inline constexpr std::string_view kShippedDate = "12/07/2018";

// Installs the flash protocol on a new handle.
EFI_STATUS StartFlashDriver(EFI_HANDLE image);

// The same driver, resident in the board's volume: until an image's own driver replaces it, it
// describes the firmware that runs.
EFI_STATUS StartRunningFlashDriver(EFI_HANDLE image);

}  // namespace vorn::board
