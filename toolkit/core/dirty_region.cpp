#include "toolkit/core/dirty_region.h"

namespace vorn::toolkit {

void DirtyRegion::Add(graphics::IntRect rect, const graphics::IntRect& screen) {
  if (!rect.Intersect(screen)) return;
  // Having swallowed one, it may reach others that it has passed already.
  for (size_t index = 0; index < count_;) {
    if (rects_[index].Intersects(rect)) {
      rect.Join(rects_[index]);
      rects_[index] = rects_[--count_];
      index = 0;
    } else {
      ++index;
    }
  }
  if (count_ == kMaxRects) {
    count_ = 0;
    rect = screen;
  }
  rects_[count_++] = rect;
}

}  // namespace vorn::toolkit
