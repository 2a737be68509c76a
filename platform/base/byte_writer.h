// Builds the bytes of a variable, file or packet, field by field.
#pragma once

#include <algorithm>
#include <concepts>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/result.h"

namespace vorn {

// Overwrites part of `target`; nothing is written unless all of `bytes` fits.
inline EFI_STATUS WriteAt(MutableByteSpan target, size_t offset, ByteSpan bytes) {
  if (offset > target.size() || bytes.size() > target.size() - offset) return EFI_BAD_BUFFER_SIZE;
  std::ranges::copy(bytes, target.subspan(offset).begin());
  return EFI_SUCCESS;
}

class ByteWriter {
 public:
  // A little-endian number, a packed record, or all the elements of a range.
  template <typename T>
  ByteWriter& Write(const T& value) {
    const size_t offset = size();
    WriteZeros(AsBytes(value).size());
    Patch(offset, value);
    return *this;
  }

  template <std::unsigned_integral T>
  ByteWriter& WriteBigEndian(T value) {
    return Write(SwapBytes(value));
  }

  // Texts, with their terminator.
  ByteWriter& WriteUcs2String(std::u16string_view text) { return Write(text).Write(u'\0'); }
  ByteWriter& WriteAsciiString(std::string_view text) { return Write(text).Write('\0'); }

  ByteWriter& WriteZeros(size_t count) {
    bytes_.resize(size() + count);
    return *this;
  }

  ByteWriter& Align(size_t alignment, uint8_t filler = 0) {
    bytes_.resize(AlignUp(size(), alignment), filler);
    return *this;
  }

  // Fills in a field that was written before its value was known.
  template <typename T>
  void Patch(size_t offset, const T& value) {
    const EFI_STATUS status = WriteAt(bytes_, offset, AsBytes(value));
    VORN_ASSERT(status == EFI_SUCCESS);
  }

  size_t size() const { return bytes_.size(); }
  ByteSpan bytes() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace vorn
