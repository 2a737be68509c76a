/*
 * Checks CoveredArea against a brute-force answer: random rectangles go both into the object and
 * into a plain list, the parts it reports are counted pixel by pixel, and each count is compared
 * with what the list says. A second test overfills the object and measures how much it still holds
 * back.
 */
#include "toolkit/core/covered_area.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace vorn::toolkit {
namespace {

using graphics::IntRect;

// Each pixel of the area is filled once, unless a covered rectangle holds it; then not at all.
TEST(CoveredAreaTest, FillsWhatNothingCoversExactlyOnce) {
  constexpr int32_t kSide = 40;
  // The fixed seed repeats the same rounds on each run of a build, so the round number in a
  // failure message is enough to find the case again.
  std::mt19937 random(7);
  const auto pick = [&](int32_t least, int32_t most) {
    return least + static_cast<int32_t>(random() % (most - least + 1));
  };
  for (int round = 0; round < 300; ++round) {
    CoveredArea covered;
    std::vector<IntRect> rects;
    for (int count = pick(0, 12); count > 0; --count) {
      // Sizes may be 0 and positions run from -5 to 40, so empty rectangles and ones partly or
      // wholly off the grid are added too.
      const IntRect rect =
          IntRect::FromSize(pick(-5, kSide), pick(-5, kSide), pick(0, 20), pick(0, 20));
      covered.Add(rect);
      rects.push_back(rect);
    }
    const IntRect area = IntRect::FromSize(pick(0, 10), pick(0, 10), pick(0, 30), pick(0, 30));
    // An area ends at 10 + 30 = 40 at most, which is kSide, so no pixel of it falls outside this
    // grid.
    std::vector<int> fills(kSide * kSide);
    covered.ForEachUncovered(area, [&](const IntRect& part) {
      // A failed assertion leaves only this lambda, but it does so before the loops below index
      // fills with a part that strays from the area.
      ASSERT_TRUE(area.Contains(part) && !part.IsEmpty());
      for (int32_t y = part.top; y < part.bottom; ++y) {
        for (int32_t x = part.left; x < part.right; ++x) ++fills[y * kSide + x];
      }
    });
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        const IntRect pixel{x, y, x + 1, y + 1};
        const bool hidden = std::any_of(rects.begin(), rects.end(),
                                        [&](const IntRect& rect) { return rect.Contains(pixel); });
        const int expected = area.Contains(pixel) && !hidden ? 1 : 0;
        ASSERT_EQ(fills[y * kSide + x], expected)
            << "at " << x << "," << y << " in round " << round;
      }
    }
  }
}

// Rectangles beyond those it keeps are filled over, which costs time but shows the same.
TEST(CoveredAreaTest, ForgetsWhatItCannotHold) {
  CoveredArea covered;
  // One square more than fits is added, none overlapping, so whichever is dropped, kMaxRects of
  // the 100 pixels stay unfilled.
  for (size_t count = 0; count <= CoveredArea::kMaxRects; ++count) {
    covered.Add(IntRect::FromSize(static_cast<int32_t>(count), 0, 1, 1));
  }
  int32_t filled = 0;
  covered.ForEachUncovered({0, 0, 100, 1}, [&](const IntRect& part) { filled += part.width(); });
  EXPECT_EQ(filled, 100 - static_cast<int32_t>(CoveredArea::kMaxRects));
}

}  // namespace
}  // namespace vorn::toolkit
