#include "toolkit/core/view_cache.h"

#include "graphics/canvas.h"
#include "graphics/pixel_rows.h"
#include "toolkit/core/render_manager.h"

namespace vorn::toolkit {

void ViewCache::Reset(const graphics::IntRect& area, graphics::Color color, bool keep) {
  on_floor = {};
  floor.reset();
  if (pixels.width() != area.width() || pixels.height() != area.height()) {
    pixels = {};
    Result<graphics::Bitmap> made = graphics::Bitmap::Allocate(area.width(), area.height());
    // What hidden views keep is only a saving.
    if (!made && CRenderManager::GetInstance().DropHiddenCaches()) {
      made = graphics::Bitmap::Allocate(area.width(), area.height());
    }
    pixels = std::move(made).ValueOr({});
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

const graphics::Bitmap& ViewCache::OnFloor(graphics::Pixel below) {
  if (pixels.empty() || pixels.opaque()) return pixels;
  if (std::exchange(floor, below) != below) {
    on_floor = {};
    return pixels;
  }
  if (on_floor.empty()) {
    on_floor = graphics::Bitmap::Allocate(pixels.width(), pixels.height()).ValueOr({});
    if (on_floor.empty()) return pixels;
    for (int32_t y = 0; y < pixels.height(); ++y) {
      graphics::SetPixels(on_floor.Row(y), below);
      graphics::BlendRow(on_floor.Row(y), pixels.Row(y));
    }
    on_floor.set_opaque(true);
  }
  return on_floor;
}

}  // namespace vorn::toolkit
