// What a board calls a drive in its boot options: the model that the drive gives itself.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/abi/types.h"

namespace vorn::board {

// For the drive under a volume: the model of an ATA or ATAPI drive, the vendor and product of a
// USB or SCSI one, else the name that its driver gives it. Nothing when none of them answers.
std::optional<std::u16string> DriveModel(EFI_HANDLE volume);

}  // namespace vorn::board
