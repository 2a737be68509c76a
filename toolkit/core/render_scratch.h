// The sheet that controllers paint on. It is transparent between two uses, so only what one of
// them really drew has to be kept, and wiped off again.
#pragma once

#include <optional>

#include "toolkit/core/surface.h"
#include "toolkit/core/view_cache.h"

namespace vorn::toolkit {

class RenderScratch {
 public:
  explicit RenderScratch(const graphics::IntRect& screen)
      : screen_sized_(screen.width(), screen.height()) {}

  // A canvas for a view of that size.
  graphics::Canvas& Begin(const graphics::IntRect& size);
  void MoveInto(ViewCache& cache, graphics::Color background);

 private:
  COffscreenSurface& surface() { return oversized_ ? *oversized_ : screen_sized_; }

  COffscreenSurface screen_sized_;
  std::optional<COffscreenSurface> oversized_;
};

}  // namespace vorn::toolkit
