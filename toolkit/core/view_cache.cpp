#include "toolkit/core/view_cache.h"

#include "graphics/canvas.h"

namespace vorn::toolkit {

void ViewCache::Reset(const graphics::IntRect& area, graphics::Color color, bool keep) {
  if (pixels.width() != area.width() || pixels.height() != area.height()) {
    pixels = {};
    pixels = graphics::Bitmap::Allocate(area.width(), area.height()).ValueOr({});
    keep = color == graphics::kTransparent;  // New pixels are transparent already.
  }
  background = color;
  box = pixels.empty() ? graphics::IntRect{} : area;
  if (!keep) {
    pixels.Erase(color);
  } else if (color != graphics::kTransparent) {
    graphics::Canvas(pixels).Fill(color);
  }
  pixels.set_opaque(graphics::AlphaOf(color) == graphics::kOpaqueAlpha);
}

}  // namespace vorn::toolkit
