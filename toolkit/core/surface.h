// Pixels to draw into away from the screen, and two filters for whole pictures.
#pragma once

#include <span>

#include "graphics/canvas.h"

namespace vorn::toolkit {

// Transparent at first. Without memory it has no pixels and draws nothing.
class COffscreenSurface : Pinned {
 public:
  COffscreenSurface(int32_t width, int32_t height)
      : bitmap_(graphics::Bitmap::Allocate(width, height).ValueOr({})), canvas_(bitmap_) {}

  graphics::Bitmap& bitmap() { return bitmap_; }
  graphics::Canvas& canvas() { return canvas_; }

 private:
  graphics::Bitmap bitmap_;
  graphics::Canvas canvas_;
};

// Each pixel becomes the opaque average of the 21 x 21 around it.
void BoxBlur(graphics::Bitmap& bitmap);

// Fills the colour channels of the destination and leaves its fourth bytes alone.
void ScaleImageBilinear(const graphics::Bitmap& source, graphics::Bitmap& destination);

}  // namespace vorn::toolkit
