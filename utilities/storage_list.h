// One line per storage port of the board, with the drive found there, for easy mode.
#pragma once

#include <string_view>

#include "platform/uefi/abi/types.h"

namespace vorn::utilities {

// Six SATA ports, then two M.2 sockets.
inline constexpr size_t kStorageLineCount = 8;

// Looks at the drives once; the lines stay for the whole run.
void BuildStorageList();

// Empty for a port beyond the list, or before it is built.
std::u16string_view GetStorageText(uint8_t port);

}  // namespace vorn::utilities
