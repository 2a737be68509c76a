#include "platform/uefi/pool.h"

#include <algorithm>

#include "platform/uefi/services.h"

namespace vorn::uefi {

void PoolDeleter::operator()(const void* block) const {
  // A block the firmware will not take back is only lost memory.
  IgnoreError(Boot().FreePool(const_cast<void*>(block)));
}

Result<Buffer> Buffer::Allocate(size_t size, EFI_MEMORY_TYPE type) {
  if (size == 0) return Buffer();
  void* block = nullptr;
  if (IsError(Boot().AllocatePool(type, size, &block))) return EFI_OUT_OF_RESOURCES;
  Buffer buffer = Adopt(block, size);
  std::fill(buffer.begin(), buffer.end(), uint8_t{0});
  return buffer;
}

Result<Buffer> Buffer::CopyOf(ByteSpan bytes) {
  Buffer buffer = TRY(Allocate(bytes.size()));
  std::ranges::copy(bytes, buffer.begin());
  return buffer;
}

Buffer Buffer::Adopt(void* block, size_t size) {
  Buffer buffer;
  buffer.block_.reset(static_cast<uint8_t*>(block));
  buffer.size_ = block ? size : 0;
  return buffer;
}

EFI_STATUS Buffer::Resize(size_t size) {
  if (size <= size_) {
    size_ = size;
    return EFI_SUCCESS;
  }
  Buffer larger = TRY(Allocate(size));
  std::ranges::copy(*this, larger.begin());
  *this = std::move(larger);
  return EFI_SUCCESS;
}

void* Buffer::Release() {
  size_ = 0;
  return block_.release();
}

Result<PoolPtr<char16_t>> CopyToPool(std::u16string_view text) {
  Buffer buffer = TRY(Buffer::Allocate((text.size() + 1) * sizeof(char16_t)));
  std::ranges::copy(AsBytes(text), buffer.begin());
  return PoolPtr<char16_t>(static_cast<char16_t*>(buffer.Release()));
}

}  // namespace vorn::uefi
