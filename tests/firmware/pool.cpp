/*
 * Backs the pool and page services with heap blocks and remembers the size of each by its address.
 * Allocate decides whether a request is refused, and NewBlock creates the block and does the
 * accounting. Copy goes straight to NewBlock, so neither the scripted failure nor the memory limit
 * applies to it, and it does not count as an allocation made.
 */
#include "tests/firmware/pool.h"

#include <algorithm>
#include <cstdlib>

#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

constexpr size_t kPoolAlignment = 8;
constexpr uint8_t kJunk = 0xAF;  // The real pool is not zeroed either.

Pool& Self() { return Firmware::Current().pool(); }

}  // namespace

void Pool::Serve(EFI_BOOT_SERVICES& services) {
  services.AllocatePool = [](EFI_MEMORY_TYPE, size_t size, void** block) {
    return Self().Allocate(size, kPoolAlignment, block);
  };
  services.FreePool = [](void* block) { return Self().Free(block); };
  services.AllocatePages = [](EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE, size_t pages,
                              EFI_PHYSICAL_ADDRESS* address) {
    if (type != AllocateAnyPages) return EFI_NOT_FOUND;  // A process cannot choose its addresses.
    return Self().Allocate(pages * EFI_PAGE_SIZE, EFI_PAGE_SIZE, reinterpret_cast<void**>(address));
  };
  // The page count is not used: the block goes back whole, with the size recorded when it was
  // allocated.
  services.FreePages = [](EFI_PHYSICAL_ADDRESS address, size_t) {
    return Self().Free(reinterpret_cast<void*>(address));
  };
}

Pool::~Pool() {
  for (const auto& [block, size] : blocks_) std::free(block);
}

bool Pool::Contains(ByteSpan wanted) const {
  return std::ranges::any_of(blocks_, [&](const auto& block) {
    // Searching for no bytes yields an empty range as well, so an empty `wanted` counts as not
    // contained.
    return !std::ranges::search(ByteSpan(static_cast<uint8_t*>(block.first), block.second), wanted)
                .empty();
  });
}

void* Pool::Copy(ByteSpan bytes) {
  void* block = NewBlock(bytes.size(), kPoolAlignment);
  std::ranges::copy(bytes, static_cast<uint8_t*>(block));
  return block;
}

EFI_STATUS Pool::Allocate(size_t size, size_t alignment, void** block) {
  // The counter moves on even when the request is refused. After FailAfter(2) two requests pass,
  // the third fails and the fourth passes again.
  if (allocations_made_++ == failing_allocation_ || size > kMemorySize - live_bytes_)
    return EFI_OUT_OF_RESOURCES;
  *block = NewBlock(size, alignment);
  return EFI_SUCCESS;
}

void* Pool::NewBlock(size_t size, size_t alignment) {
  void* block = nullptr;
  const int error = posix_memalign(&block, alignment, size);
  VORN_ASSERT(error == 0);
  std::memset(block, kJunk, size);
  blocks_[block] = size;
  live_bytes_ += size;
  peak_bytes_ = std::max(peak_bytes_, live_bytes_);
  return block;
}

EFI_STATUS Pool::Free(void* block) {
  const auto found = blocks_.find(block);
  // An address that did not come from this pool, or was freed before, fails here, before the
  // accounting is touched.
  VORN_ASSERT(found != blocks_.end());
  live_bytes_ -= found->second;
  blocks_.erase(found);
  std::free(block);
  return EFI_SUCCESS;
}

}  // namespace vorn::test
