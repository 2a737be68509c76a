// The parts of a view that its children paint over opaquely, so that its own fill can leave them
// out and each pixel of a page is filled once.
#pragma once

#include <array>
#include <span>

#include "graphics/geometry.h"

namespace vorn::toolkit {

class CoveredArea {
 public:
  // Leaving a rectangle out only saves work, so those beyond these are filled over.
  static constexpr size_t kMaxRects = 48;

  void Add(const graphics::IntRect& rect);
  bool empty() const { return count_ == 0; }

  // Calls `fill` with rectangles that together make up what of `area` no added rectangle covers.
  template <typename Fill>
  void ForEachUncovered(const graphics::IntRect& area, Fill fill) const;

 private:
  // The edges of the bands that split `area`, from the top down.
  std::span<const int32_t> BandEdges(const graphics::IntRect& area,
                                     std::array<int32_t, 2 * kMaxRects + 2>& edges) const;
  // The covered parts of a band across which no added rectangle starts or ends, from the left.
  std::span<const graphics::IntRect> RunsIn(const graphics::IntRect& band,
                                            std::array<graphics::IntRect, kMaxRects>& runs) const;

  std::array<graphics::IntRect, kMaxRects> rects_;
  size_t count_ = 0;
};

template <typename Fill>
void CoveredArea::ForEachUncovered(const graphics::IntRect& area, Fill fill) const {
  if (area.IsEmpty()) return;
  if (empty()) return fill(area);
  std::array<int32_t, 2 * kMaxRects + 2> edges;
  const std::span<const int32_t> cuts = BandEdges(area, edges);
  std::array<graphics::IntRect, kMaxRects> runs;
  for (size_t cut = 0; cut + 1 < cuts.size(); ++cut) {
    const graphics::IntRect band{area.left, cuts[cut], area.right, cuts[cut + 1]};
    int32_t left = band.left;
    for (const graphics::IntRect& run : RunsIn(band, runs)) {
      if (run.left > left) fill(graphics::IntRect{left, band.top, run.left, band.bottom});
      left = std::max(left, run.right);
    }
    if (left < band.right) fill(graphics::IntRect{left, band.top, band.right, band.bottom});
  }
}

}  // namespace vorn::toolkit
