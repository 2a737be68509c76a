// Coverage: how much of each pixel a shape or a glyph hides, from 0 to 255.
#pragma once

#include <memory>
#include <span>

#include "graphics/geometry.h"
#include "graphics/paint.h"

namespace vorn::graphics {

class Mask {
 public:
  Mask() = default;
  // Covers nothing yet. Without memory for it, it is empty.
  explicit Mask(const IntRect& bounds);

  const IntRect& bounds() const { return bounds_; }
  bool empty() const { return !coverage_; }

  // Row y from column x to the right edge, both within the bounds.
  std::span<uint8_t> Row(int32_t x, int32_t y) const {
    const size_t row_start = static_cast<size_t>(y - bounds_.top) * bounds_.width();
    return {&coverage_[row_start + (x - bounds_.left)], static_cast<size_t>(bounds_.right - x)};
  }

  // A copy that is larger by the blur's reach on every side.
  Mask Blurred(const Blur& blur) const;
  static int32_t ReachOf(const Blur& blur);

  // Keeps only what the other covers too. Its bounds must include this one's.
  void Multiply(const Mask& other);

 private:
  IntRect bounds_;
  std::unique_ptr<uint8_t[]> coverage_;
};

}  // namespace vorn::graphics
