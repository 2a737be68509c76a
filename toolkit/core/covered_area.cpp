/*
 * Cuts an area into horizontal bands at the edges of the added rectangles, so that a rectangle
 * either spans a band's full height or misses it. ForEachUncovered then only has to walk each
 * band's runs from the left and report the gaps.
 */
#include "toolkit/core/covered_area.h"

namespace vorn::toolkit {

using graphics::IntRect;

void CoveredArea::Add(const IntRect& rect) {
  if (!rect.IsEmpty() && count_ < kMaxRects) rects_[count_++] = rect;
}

std::span<const int32_t> CoveredArea::BandEdges(
    const IntRect& area, std::array<int32_t, 2 * kMaxRects + 2>& edges) const {
  size_t count = 0;
  edges[count++] = area.top;
  edges[count++] = area.bottom;
  for (const IntRect& rect : std::span(rects_).first(count_)) {
    if (!rect.Intersects(area)) continue;
    // An area from 0 to 100 with a rectangle from 20 to 60 gives 0, 20, 60 and 100, which makes
    // three bands.
    if (rect.top > area.top) edges[count++] = rect.top;
    if (rect.bottom < area.bottom) edges[count++] = rect.bottom;
  }
  std::sort(edges.begin(), edges.begin() + count);
  return {edges.data(),
          static_cast<size_t>(std::unique(edges.begin(), edges.begin() + count) - edges.begin())};
}

std::span<const IntRect> CoveredArea::RunsIn(const IntRect& band,
                                             std::array<IntRect, kMaxRects>& runs) const {
  size_t count = 0;
  for (const IntRect& rect : std::span(rects_).first(count_)) {
    const IntRect run = rect.Intersection(band);
    if (run.top == band.top && run.bottom == band.bottom && !run.IsEmpty()) runs[count++] = run;
  }
  std::sort(runs.begin(), runs.begin() + count,
            [](const IntRect& a, const IntRect& b) { return a.left < b.left; });
  return {runs.data(), count};
}

}  // namespace vorn::toolkit
