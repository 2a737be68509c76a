// The firmware images' lists of small blocks, over chunks from a test's own memory.
#include "platform/runtime/small_blocks.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace vorn::runtime {
namespace {

struct ChunkSource {
  std::vector<std::unique_ptr<uint8_t[], decltype(&std::free)>> chunks;
  size_t allowed = SIZE_MAX;
  void (*while_held)() = nullptr;  // Stands for a notify that comes in while a chunk is made.
};

ChunkSource source;

void* TakeTestChunk(size_t size) {
  if (source.while_held) std::exchange(source.while_held, nullptr)();
  if (source.chunks.size() == source.allowed) return nullptr;
  auto* chunk = static_cast<uint8_t*>(std::aligned_alloc(SmallBlocks::kAlignment, size));
  source.chunks.emplace_back(chunk, &std::free);
  return chunk;
}

class SmallBlocksTest : public testing::Test {
 protected:
  void SetUp() override { source = {}; }
  void TearDown() override { source = {}; }

  SmallBlocks blocks{TakeTestChunk};
};

TEST_F(SmallBlocksTest, BlocksAreAlignedApartAndOfTheirSize) {
  struct Taken {
    uint8_t* start;
    size_t size;
  };
  std::vector<Taken> taken;
  for (size_t size = 1; size <= SmallBlocks::kLargest; size += 7) {
    auto* block = static_cast<uint8_t*>(blocks.Take(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % SmallBlocks::kAlignment, 0u);
    std::fill_n(block, size, static_cast<uint8_t>(size));
    taken.push_back({block, size});
  }
  // No block ran into another: each still holds what was written into it.
  for (const Taken& block : taken) {
    EXPECT_EQ(std::count(block.start, block.start + block.size, static_cast<uint8_t>(block.size)),
              static_cast<ptrdiff_t>(block.size));
  }
}

TEST_F(SmallBlocksTest, AFreedBlockServesTheNextOfItsSizeOnly) {
  void* block = blocks.Take(100);
  blocks.Give(block, 100);
  void* other_size = blocks.Take(40);
  EXPECT_NE(other_size, block);
  EXPECT_EQ(blocks.Take(110), block);  // 100 and 110 share a slot size.
  EXPECT_NE(blocks.Take(100), block);
}

TEST_F(SmallBlocksTest, ChunksAreTakenOnlyWhenTheListsAreEmpty) {
  constexpr size_t kSize = 64;
  constexpr size_t kPerChunk = SmallBlocks::kChunkSize / kSize;
  std::vector<void*> taken;
  for (size_t i = 0; i < kPerChunk; ++i) taken.push_back(blocks.Take(kSize));
  EXPECT_EQ(source.chunks.size(), 1u);
  for (void* block : taken) blocks.Give(block, kSize);
  for (size_t i = 0; i < kPerChunk; ++i) blocks.Take(kSize);
  EXPECT_EQ(source.chunks.size(), 1u);
  blocks.Take(kSize);
  EXPECT_EQ(source.chunks.size(), 2u);
}

TEST_F(SmallBlocksTest, WhatTheListsCannotServeIsRefused) {
  EXPECT_EQ(blocks.Take(0), nullptr);
  EXPECT_EQ(blocks.Take(SmallBlocks::kLargest + 1), nullptr);
  source.allowed = 0;
  EXPECT_EQ(blocks.Take(32), nullptr);
}

// A notify that comes in while a call is inside is sent to the pool for a new block, and the
// block that it frees is kept aside until the next call.
TEST_F(SmallBlocksTest, ANotifyInsideACallNeitherTakesNorLosesBlocks) {
  static SmallBlocks* shared = nullptr;
  static void* freed_inside = nullptr;
  static void* taken_inside = reinterpret_cast<void*>(1);
  shared = &blocks;
  freed_inside = blocks.Take(200);
  source.while_held = [] {
    taken_inside = shared->Take(200);
    shared->Give(freed_inside, 200);
  };
  while (source.while_held) ASSERT_NE(blocks.Take(SmallBlocks::kLargest), nullptr);
  EXPECT_EQ(taken_inside, nullptr);
  EXPECT_EQ(blocks.Take(200), freed_inside);
}

}  // namespace
}  // namespace vorn::runtime
