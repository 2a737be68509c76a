// The C and C++ allocators: small blocks from lists of freed ones, the rest from the boot-services
// pool.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/runtime/small_blocks.h"
#include "platform/uefi/services.h"

namespace {

using vorn::runtime::SmallBlocks;

// The pool aligns to 8 bytes and the compiler counts on 16, and realloc needs the old size; so
// each block is moved up to a boundary and has this in front of it. A small block's header has
// no pool block.
struct BlockHeader {
  void* pool_block;
  size_t size;
};

constexpr size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment / 2;
static_assert(SmallBlocks::kAlignment % kAlignment == 0 && sizeof(BlockHeader) == kAlignment);

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

void* AllocatePool(size_t size) {
  void* pool_block = nullptr;
  if (IsError(vorn::uefi::Boot().AllocatePool(EfiBootServicesData, size, &pool_block)))
    return nullptr;
  return pool_block;
}

// The chunks stay the lists' for as long as the image lives.
void* TakeChunk(size_t size) {
  void* pool_block = AllocatePool(size + SmallBlocks::kAlignment);
  if (!pool_block) return nullptr;
  const uintptr_t address = reinterpret_cast<uintptr_t>(pool_block) + SmallBlocks::kAlignment;
  return reinterpret_cast<void*>(address & ~(SmallBlocks::kAlignment - 1));
}

constinit SmallBlocks small_blocks{TakeChunk};

void* FromSmallBlocks(size_t size) {
  if (size > SmallBlocks::kLargest - sizeof(BlockHeader)) return nullptr;
  void* slot = small_blocks.Take(sizeof(BlockHeader) + size);
  if (!slot) return nullptr;
  auto* header = static_cast<BlockHeader*>(slot);
  *header = {nullptr, size};
  return header + 1;
}

void* FromPool(size_t size) {
  if (size > PTRDIFF_MAX - kOverhead) return nullptr;
  void* pool_block = AllocatePool(size + kOverhead);
  if (!pool_block) return nullptr;
  const uintptr_t address =
      (reinterpret_cast<uintptr_t>(pool_block) + kOverhead) & ~(kAlignment - 1);
  void* block = reinterpret_cast<void*>(address);
  HeaderOf(block) = {pool_block, size};
  return block;
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  if (void* block = FromSmallBlocks(size)) return block;
  return FromPool(size);
}

void free(void* block) {
  if (!block) return;
  BlockHeader& header = HeaderOf(block);
  if (!header.pool_block) return small_blocks.Give(&header, sizeof(BlockHeader) + header.size);
  // A block the firmware will not take back is only lost memory.
  vorn::IgnoreError(vorn::uefi::Boot().FreePool(header.pool_block));
}

void* calloc(size_t count, size_t element_size) {
  size_t size = 0;
  if (__builtin_mul_overflow(count, element_size, &size)) return nullptr;
  void* block = malloc(size);
  return block ? memset(block, 0, size) : nullptr;
}

void* realloc(void* block, size_t size) {
  void* moved = malloc(size);
  if (moved && block) {
    memcpy(moved, block, std::min(size, HeaderOf(block).size));
    free(block);
  }
  return moved;
}

}  // extern "C"

void* operator new(size_t size) {
  void* block = malloc(size);
  if (!block) vorn::Panic("out of memory", __FILE_NAME__, __LINE__);
  return block;
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }

namespace std {
const nothrow_t nothrow;
}
