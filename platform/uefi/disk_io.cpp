#include "platform/uefi/disk_io.h"

namespace vorn::uefi {

EFI_STATUS ReadDisk(EFI_DISK_IO_PROTOCOL& disk, uint32_t media_id, uint64_t offset,
                    MutableByteSpan into) {
  return disk.ReadDisk(&disk, media_id, offset, into.size(), into.data());
}

}  // namespace vorn::uefi
