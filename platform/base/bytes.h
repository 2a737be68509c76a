// The vocabulary for raw bytes.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace vorn {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

inline constexpr unsigned kBitsPerByte = 8;

// The number with its bytes the other way round: a little-endian number in the order a network
// carries it, or such a number read back.
template <std::unsigned_integral T>
constexpr T SwapBytes(T value) {
  T swapped = 0;
  for (size_t byte = 0; byte < sizeof(T); ++byte) {
    swapped = static_cast<T>(swapped << kBitsPerByte | static_cast<uint8_t>(value));
    value = static_cast<T>(value >> kBitsPerByte);
  }
  return swapped;
}

// A type whose bytes are its whole value: a number, an enum or a record of such.
template <typename T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <typename T>
concept ContiguousRange = requires(T& range) {
  std::data(range);
  std::size(range);
};

// The bytes of one object, or of all the elements of an array, vector, span or string.
template <typename T>
ByteSpan AsBytes(const T& value) {
  if constexpr (ContiguousRange<const T>) {
    static_assert(PlainData<std::remove_cvref_t<decltype(*std::data(value))>>);
    return {reinterpret_cast<const uint8_t*>(std::data(value)),
            std::size(value) * sizeof(*std::data(value))};
  } else {
    static_assert(PlainData<T>);
    return {reinterpret_cast<const uint8_t*>(&value), sizeof(T)};
  }
}

template <typename T>
MutableByteSpan AsWritableBytes(T& value) {
  static_assert(!std::is_const_v<T>);
  const ByteSpan bytes = AsBytes(value);
  return {const_cast<uint8_t*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

template <typename T>
constexpr T AlignUp(T value, std::type_identity_t<T> alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

template <typename Enum>
constexpr auto ToUnderlying(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

// The sum of all bytes, modulo 256, on which the firmware formats' checksums are built.
constexpr uint8_t ByteSum(ByteSpan bytes) {
  uint8_t sum = 0;
  for (const uint8_t byte : bytes) sum += byte;
  return sum;
}

inline constexpr size_t kKiB = 1024;
inline constexpr size_t kMiB = 1024 * kKiB;

}  // namespace vorn
