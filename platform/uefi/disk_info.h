// A thin wrapper over what a disk's driver tells of where the disk is attached.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/storage.h"

namespace vorn::uefi {

// For an AHCI disk the channel is its port.
struct IdePlace {
  uint32_t channel = 0;
  uint32_t device = 0;
};

inline Result<IdePlace> WhichIde(EFI_DISK_INFO_PROTOCOL& disk) {
  IdePlace place;
  TRY(disk.WhichIde(&disk, &place.channel, &place.device));
  return place;
}

}  // namespace vorn::uefi
