// A thin wrapper over what a disk's driver tells of the disk: where it is attached, and its
// identify data.
#pragma once

#include <algorithm>

#include "platform/base/bytes.h"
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

// The disk's identify data, asked for with room for `expected` bytes and, when the driver wants
// more, again with the room that it names. It holds what the driver wrote.
inline Result<Bytes> Identify(EFI_DISK_INFO_PROTOCOL& disk, size_t expected) {
  Bytes data(expected);
  auto size = static_cast<uint32_t>(data.size());
  EFI_STATUS status = disk.Identify(&disk, data.data(), &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    data.resize(size);
    status = disk.Identify(&disk, data.data(), &size);
  }
  TRY(status);
  data.resize(std::min<size_t>(size, data.size()));
  return data;
}

}  // namespace vorn::uefi
