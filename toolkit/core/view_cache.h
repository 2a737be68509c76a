// What a view looked like when it was last rendered.
//
// Most views are containers that draw nothing, or only a background, or a line of text in a wide
// row. So a cache keeps pixels only for the box in which something was drawn.
#pragma once

#include <optional>

#include "graphics/bitmap.h"

namespace vorn::graphics {
class Canvas;
}

namespace vorn::toolkit {

class RenderScratch;

struct ViewCache {
  bool empty() const { return pixels.empty() && background == graphics::kTransparent; }

  // Makes `area` the box, filled with the colour; with `keep`, over the pixels that are there.
  // Without memory the box is empty.
  void Reset(const graphics::IntRect& area, graphics::Color color, bool keep = false);

  // Fills the view outside the box; within it, it is part of the pixels.
  graphics::Color background = graphics::kTransparent;
  graphics::IntRect box;  // In the view's coordinates.
  graphics::Bitmap pixels;

  // Translucent pixels laid once on the flat colour that they keep being shown on, so that they
  // are copied rather than blended. Made when they are shown on it a second time.
  const graphics::Bitmap& OnFloor(graphics::Pixel floor);
  graphics::Bitmap on_floor;
  std::optional<graphics::Pixel> floor;
};

}  // namespace vorn::toolkit
