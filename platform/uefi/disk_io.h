// Reading a disk's bytes at any offset, without regard to its blocks.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/storage.h"

namespace vorn::uefi {

// Fills `into` from `offset` of the medium that `media_id` names.
EFI_STATUS ReadDisk(EFI_DISK_IO_PROTOCOL& disk, uint32_t media_id, uint64_t offset,
                    MutableByteSpan into);

}  // namespace vorn::uefi
