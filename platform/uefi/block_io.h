// A thin wrapper over a drive's block reads, on the medium that it holds now.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/storage.h"

namespace vorn::uefi {

class BlockIo {
 public:
  BlockIo() = default;
  explicit BlockIo(EFI_BLOCK_IO_PROTOCOL* drive) : drive_(drive) {}

  explicit operator bool() const { return drive_ != nullptr; }

  uint32_t BlockSize() const {
    VORN_ASSERT(drive_ && drive_->Media);
    return drive_->Media->BlockSize;
  }

  // Whole blocks from `first` on: the size of `into` is a multiple of the block size.
  EFI_STATUS Read(EFI_LBA first, MutableByteSpan into) const {
    VORN_ASSERT(drive_ && drive_->Media);
    return drive_->ReadBlocks(drive_, drive_->Media->MediaId, first, into.size(), into.data());
  }

 private:
  EFI_BLOCK_IO_PROTOCOL* drive_ = nullptr;
};

}  // namespace vorn::uefi
