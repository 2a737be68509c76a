// The one way to read bytes that come from outside the driver. A read either lies wholly inside
// the data or fails with `kTruncated` and consumes nothing.
#pragma once

#include <concepts>
#include <cstring>
#include <string>

#include "platform/base/bytes.h"
#include "platform/base/result.h"

namespace vorn {

class ByteReader {
 public:
  static constexpr EFI_STATUS kTruncated = EFI_BAD_BUFFER_SIZE;

  ByteReader() = default;

  template <typename Data>
    requires std::convertible_to<const Data&, ByteSpan>
  ByteReader(const Data& data) : data_(data) {}

  size_t position() const { return position_; }
  size_t remaining() const { return data_.size() - position_; }
  bool AtEnd() const { return remaining() == 0; }
  ByteSpan Rest() const { return data_.subspan(position_); }
  Bytes CopyRest() const { return ToBytes(Rest()); }

  // The next `count` bytes.
  Result<ByteSpan> Take(size_t count) {
    if (count > remaining()) return kTruncated;
    position_ += count;
    return data_.subspan(position_ - count, count);
  }

  EFI_STATUS Skip(size_t count) { return Take(count).status(); }

  EFI_STATUS Seek(size_t position) {
    if (position > data_.size()) return kTruncated;
    position_ = position;
    return EFI_SUCCESS;
  }

  // `count` bytes at an offset from the start of the data. The position stays.
  Result<ByteSpan> Slice(size_t offset, size_t count) const {
    if (offset > data_.size() || count > data_.size() - offset) return kTruncated;
    return data_.subspan(offset, count);
  }

  // Everything from an offset on. The position stays.
  Result<ByteSpan> From(size_t offset) const { return Slice(offset, data_.size() - offset); }

  // A little-endian number or a packed record.
  template <PlainData T>
  Result<T> Read() {
    return Decode<T>(TRY(Take(sizeof(T))));
  }

  template <PlainData T>
  Result<T> Peek() const {
    return ReadAt<T>(position_);
  }

  template <PlainData T>
  Result<T> ReadAt(size_t offset) const {
    return Decode<T>(TRY(Slice(offset, sizeof(T))));
  }

  template <std::unsigned_integral T>
  Result<T> ReadBigEndian() {
    T value = 0;
    for (const uint8_t byte : TRY(Take(sizeof(T)))) value = static_cast<T>(value << 8 | byte);
    return value;
  }

  template <PlainData T>
  Result<std::vector<T>> ReadArray(size_t count) {
    if (count > remaining() / sizeof(T)) return kTruncated;
    std::vector<T> items(count);
    for (T& item : items) item = TRY(Read<T>());
    return items;
  }

  // A little-endian number of `width` bytes, at most eight.
  Result<uint64_t> ReadUnsigned(size_t width);

  // Zero-terminated texts. The terminator must be there; it is consumed but not returned.
  Result<std::u16string> ReadUcs2String();
  Result<std::string> ReadAsciiString();

 private:
  template <PlainData T>
  static T Decode(ByteSpan bytes) {
    T value;
    std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof(T));
    return value;
  }

  template <typename Char>
  Result<std::basic_string<Char>> ReadTerminated();

  ByteSpan data_;
  size_t position_ = 0;
};

}  // namespace vorn
