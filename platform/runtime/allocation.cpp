// The C and C++ allocators, over the boot-services pool.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/uefi/services.h"

namespace {

// The pool aligns to 8 bytes and the compiler counts on 16, and realloc needs the old size; so
// each block is moved up to a boundary and has this in front of it.
struct BlockHeader {
  void* pool_block;
  size_t size;
};

constexpr size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment / 2;

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

}  // namespace

extern "C" {

void* malloc(size_t size) {
  void* pool_block = nullptr;
  if (size > PTRDIFF_MAX || IsError(vorn::uefi::Boot().AllocatePool(
                                EfiBootServicesData, size + kOverhead, &pool_block))) {
    return nullptr;
  }
  const uintptr_t address =
      (reinterpret_cast<uintptr_t>(pool_block) + kOverhead) & ~(kAlignment - 1);
  void* block = reinterpret_cast<void*>(address);
  HeaderOf(block) = {pool_block, size};
  return block;
}

void free(void* block) {
  // A block the firmware will not take back is only lost memory.
  if (block) vorn::IgnoreError(vorn::uefi::Boot().FreePool(HeaderOf(block).pool_block));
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
