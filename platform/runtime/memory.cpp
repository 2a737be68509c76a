// The C library's block functions. They move 8 bytes at a time: the string instructions would be
// shorter, but an emulated processor runs them byte by byte, and it runs a 16-byte vector move
// about four times slower than two plain 8-byte ones.
#include <cstddef>
#include <cstdint>

namespace {

using Chunk [[gnu::aligned(1), gnu::may_alias]] = uint64_t;
constexpr Chunk kEveryByte = 0x0101010101010101;

Chunk& ChunkAt(uint8_t* bytes) { return *reinterpret_cast<Chunk*>(bytes); }
const Chunk& ChunkAt(const uint8_t* bytes) { return *reinterpret_cast<const Chunk*>(bytes); }

void CopyUpwards(uint8_t* to, const uint8_t* from, size_t size) {
  size_t i = 0;
#pragma GCC unroll 4
  for (; i + sizeof(Chunk) <= size; i += sizeof(Chunk)) ChunkAt(to + i) = ChunkAt(from + i);
  for (; i < size; ++i) to[i] = from[i];
}

void CopyDownwards(uint8_t* to, const uint8_t* from, size_t size) {
  while (size >= sizeof(Chunk)) {
    size -= sizeof(Chunk);
    ChunkAt(to + size) = ChunkAt(from + size);
  }
  while (size-- > 0) to[size] = from[size];
}

}  // namespace

extern "C" {

void* memcpy(void* to, const void* from, size_t size) {
  CopyUpwards(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
  return to;
}

void* memmove(void* to, const void* from, size_t size) {
  const auto copy = to <= from ? CopyUpwards : CopyDownwards;
  copy(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
  return to;
}

void* memset(void* block, int value, size_t size) {
  auto* bytes = static_cast<uint8_t*>(block);
  const auto byte = static_cast<uint8_t>(value);
  const Chunk pattern = kEveryByte * byte;
  size_t i = 0;
#pragma GCC unroll 4
  for (; i + sizeof(Chunk) <= size; i += sizeof(Chunk)) ChunkAt(bytes + i) = pattern;
  for (; i < size; ++i) bytes[i] = byte;
  return block;
}

int memcmp(const void* left, const void* right, size_t size) {
  const auto* a = static_cast<const uint8_t*>(left);
  const auto* b = static_cast<const uint8_t*>(right);
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

void* memchr(const void* block, int value, size_t size) {
  auto* bytes = static_cast<uint8_t*>(const_cast<void*>(block));
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == static_cast<uint8_t>(value)) return bytes + i;
  }
  return nullptr;
}

}  // extern "C"
