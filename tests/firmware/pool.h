// The boot-services pool. Each block is the sanitizer's own allocation, so overruns are caught.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/base/bytes.h"
#include "platform/base/scope.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::test {

class Pool : Pinned {
 public:
  static void Serve(EFI_BOOT_SERVICES& services);

  ~Pool();

  size_t live_blocks() const { return blocks_.size(); }
  size_t live_bytes() const { return live_bytes_; }
  // The most that was ever live at once.
  size_t peak_bytes() const { return peak_bytes_; }
  size_t allocations_made() const { return allocations_made_; }
  bool Contains(ByteSpan wanted) const;

  // Lets that many more allocations succeed and fails the next one.
  void FailAfter(size_t successes) { failing_allocation_ = allocations_made_ + successes; }

  // For the firmware's own answers, which the caller frees. It never fails.
  void* Copy(ByteSpan bytes);

 private:
  static constexpr size_t kMemorySize = 512 * kMiB;

  EFI_STATUS Allocate(size_t size, size_t alignment, void** block);
  void* NewBlock(size_t size, size_t alignment);
  EFI_STATUS Free(void* block);

  std::unordered_map<void*, size_t> blocks_;
  size_t live_bytes_ = 0;
  size_t peak_bytes_ = 0;
  size_t allocations_made_ = 0;
  std::optional<size_t> failing_allocation_;
};

}  // namespace vorn::test
