// Owners of boot-services pool memory: what the firmware hands us, what we hand to it, and every
// buffer whose size comes from outside, because these allocations may fail without harm.
#pragma once

#include <memory>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::uefi {

struct PoolDeleter {
  void operator()(const void* block) const;
};

template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept
      : block_(std::move(other.block_)), size_(std::exchange(other.size_, 0)) {}
  Buffer& operator=(Buffer&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Zeroed.
  static Result<Buffer> Allocate(size_t size, EFI_MEMORY_TYPE type = EfiBootServicesData);
  static Result<Buffer> CopyOf(ByteSpan bytes);
  // Takes over a block that the firmware allocated.
  static Buffer Adopt(void* block, size_t size);

  // Keeps the contents and zeroes what is new. On failure the buffer stays as it was.
  EFI_STATUS Resize(size_t size);

  // Hands the block to a new owner outside the driver.
  [[nodiscard]] void* Release();

  uint8_t* data() { return block_.get(); }
  const uint8_t* data() const { return block_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }

 private:
  PoolPtr<uint8_t> block_;
  size_t size_ = 0;
};

// A terminated copy in the pool, for a caller that will free it.
Result<PoolPtr<char16_t>> CopyToPool(std::u16string_view text);

// The firmware's two-call idiom: `read(size_t* size, void* data)` is asked for the size, and then
// for the data.
template <typename Read>
Result<Buffer> ReadSized(Read read) {
  size_t size = 0;
  if (const EFI_STATUS status = read(&size, nullptr); status != EFI_BUFFER_TOO_SMALL) {
    TRY(status);
    return Buffer();
  }
  Buffer buffer = TRY(Buffer::Allocate(size));
  TRY(read(&size, buffer.data()));
  if (size < buffer.size()) TRY(buffer.Resize(size));
  return buffer;
}

}  // namespace vorn::uefi
