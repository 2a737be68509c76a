// The small blocks of the firmware images' allocator, kept for reuse once they are freed. Each call
// of the firmware's pool takes microseconds on an emulated processor, and opening setup makes tens
// of thousands of small blocks; a block taken from these lists costs a few instructions.
//
// An event's notify may interrupt a call at any point and allocate or free itself. While a call is
// inside, the lists are held: a block asked for then comes from the pool instead, and a block given
// back is set aside, to join its list when the next call comes in.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn::runtime {

class SmallBlocks {
 public:
  // A chunk of memory for new blocks, aligned to kAlignment; null when there is none.
  using TakeChunk = void* (*)(size_t size);

  static constexpr size_t kAlignment = 16;
  static constexpr size_t kChunkSize = 32 * 1024;
  // Each a multiple of kAlignment, and at most a quarter larger than the one before it past 128.
  static constexpr std::array<uint16_t, 20> kSlotSizes = {32,  48,  64,  80,  96,   112, 128,
                                                          160, 192, 224, 256, 320,  384, 448,
                                                          512, 640, 768, 896, 1024, 1280};
  static constexpr size_t kLargest = kSlotSizes.back();
  static_assert(std::ranges::is_sorted(kSlotSizes) &&
                std::ranges::all_of(kSlotSizes,
                                    [](size_t size) { return size % kAlignment == 0; }));

  explicit constexpr SmallBlocks(TakeChunk take_chunk) : take_chunk_(take_chunk) {}
  SmallBlocks(const SmallBlocks&) = delete;
  SmallBlocks& operator=(const SmallBlocks&) = delete;

  // At least `size` bytes, aligned to kAlignment. Null for a size over kLargest, when no chunk
  // could be had, or while the lists are held.
  void* Take(size_t size) {
    if (size == 0 || size > kLargest) return nullptr;
    const Hold hold(*this);
    if (!hold) return nullptr;
    const size_t kind = KindOf(size);
    if (Slot* slot = free_[kind]) {
      free_[kind] = slot->next;
      return slot;
    }
    return Carve(kSlotSizes[kind]);
  }

  // A block from Take, with the size that it was asked for.
  void Give(void* block, size_t size) {
    auto* slot = static_cast<Slot*>(block);
    slot->kind = KindOf(size);
    const Hold hold(*this);
    if (!hold) return SetAside(slot);
    slot->next = free_[slot->kind];
    free_[slot->kind] = slot;
  }

 private:
  struct Slot {
    Slot* next;
    size_t kind;  // Only while it is set aside.
  };
  static_assert(sizeof(Slot) <= kSlotSizes.front());

  // The lists for one call, unless another call is inside; blocks set aside join their lists.
  class Hold {
   public:
    explicit Hold(SmallBlocks& blocks)
        : blocks_(blocks), held_(!__atomic_exchange_n(&blocks.held_, true, __ATOMIC_ACQUIRE)) {
      if (held_) blocks_.TakeBackSetAside();
    }
    ~Hold() {
      if (held_) __atomic_store_n(&blocks_.held_, false, __ATOMIC_RELEASE);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    explicit operator bool() const { return held_; }

   private:
    SmallBlocks& blocks_;
    bool held_;
  };

  static size_t KindOf(size_t size) {
    return static_cast<size_t>(std::ranges::lower_bound(kSlotSizes, size) - kSlotSizes.begin());
  }

  void* Carve(size_t slot_size) {
    if (static_cast<size_t>(chunk_end_ - chunk_next_) < slot_size) {
      // What is left of the last chunk is smaller than a slot of this size, and stays unused.
      auto* chunk = static_cast<uint8_t*>(take_chunk_(kChunkSize));
      if (!chunk) return nullptr;
      chunk_next_ = chunk;
      chunk_end_ = chunk + kChunkSize;
    }
    void* slot = chunk_next_;
    chunk_next_ += slot_size;
    return slot;
  }

  // A lock-free push, safe against a notify that interrupts it and pushes too.
  void SetAside(Slot* slot) {
    slot->next = __atomic_load_n(&set_aside_, __ATOMIC_RELAXED);
    while (!__atomic_compare_exchange_n(&set_aside_, &slot->next, slot, false, __ATOMIC_RELEASE,
                                        __ATOMIC_RELAXED)) {
    }
  }

  void TakeBackSetAside() {
    Slot* slot = __atomic_exchange_n(&set_aside_, nullptr, __ATOMIC_ACQUIRE);
    while (slot) {
      Slot* const next = slot->next;
      slot->next = free_[slot->kind];
      free_[slot->kind] = slot;
      slot = next;
    }
  }

  TakeChunk take_chunk_;
  bool held_ = false;
  Slot* set_aside_ = nullptr;
  std::array<Slot*, kSlotSizes.size()> free_{};
  uint8_t* chunk_next_ = nullptr;
  uint8_t* chunk_end_ = nullptr;
};

}  // namespace vorn::runtime
