// The parts of the screen that wait to be painted: a short list of rectangles that never overlap.
#pragma once

#include <array>
#include <span>

#include "graphics/geometry.h"

namespace vorn::toolkit {

class DirtyRegion {
 public:
  static constexpr size_t kMaxRects = 40;

  // Only what lies on the screen counts. One rectangle too many makes it the whole screen.
  void Add(graphics::IntRect rect, const graphics::IntRect& screen);

  std::span<const graphics::IntRect> rects() const { return {rects_.data(), count_}; }
  bool empty() const { return count_ == 0; }

 private:
  std::array<graphics::IntRect, kMaxRects> rects_;
  size_t count_ = 0;
};

}  // namespace vorn::toolkit
