// The configuration space of the PCI functions that a board model answers for, in the board's
// PCI express window.
#pragma once

#include <array>
#include <optional>

#include "platform/base/bytes.h"
#include "platform/protocols/pci_window.h"

namespace vorn::board {

inline constexpr uint64_t kFunctionSpaceSize = 0x1000;
using ConfigSpace = std::array<uint32_t, kFunctionSpaceSize / sizeof(uint32_t)>;

// The offset into the window of an address inside it.
constexpr std::optional<uint64_t> WindowOffsetOf(uint64_t address) {
  if (address < kPciWindowBase || address >= kPciWindowBase + kPciWindowSize) return std::nullopt;
  return address - kPciWindowBase;
}

// The window offset of the function whose space holds the offset.
constexpr uint64_t FunctionOf(uint64_t offset) { return offset & ~(kFunctionSpaceSize - 1); }

// The index, in its function's space, of the word that holds the offset.
constexpr size_t WordIndexOf(uint64_t offset) {
  return (offset % kFunctionSpaceSize) / sizeof(uint32_t);
}

// The `width` bytes at the offset, taken out of the word that holds them.
constexpr uint64_t BytesOfWord(uint32_t word, uint64_t offset, uint32_t width) {
  const uint64_t bytes = word >> (offset % sizeof(uint32_t)) * kBitsPerByte;
  if (width >= sizeof(uint32_t)) return bytes;
  return bytes & ((uint64_t{1} << width * kBitsPerByte) - 1);
}

}  // namespace vorn::board
