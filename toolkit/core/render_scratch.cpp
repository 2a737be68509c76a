#include "toolkit/core/render_scratch.h"

#include "graphics/pixel_rows.h"

namespace vorn::toolkit {

graphics::Canvas& RenderScratch::Begin(const graphics::IntRect& size) {
  if (!screen_sized_.bitmap().bounds().Contains(size)) {
    oversized_.emplace(size.width(), size.height());
  }
  graphics::Canvas& canvas = surface().canvas();
  canvas.Bind(surface().bitmap());
  canvas.ClipRect(ToRect(size));
  return canvas;
}

void RenderScratch::MoveInto(ViewCache& cache, graphics::Color background) {
  graphics::Bitmap& sheet = surface().bitmap();
  const graphics::IntRect drawn = surface().canvas().drawn_bounds();
  // Over no background the sheet's pixels are what the cache would hold after blending them onto
  // a cleared box: they are copied as they are.
  const bool bare = background == graphics::kTransparent;
  cache.Reset(drawn, background, bare);
  if (bare && cache.box == drawn) {
    for (int32_t y = drawn.top; y < drawn.bottom; ++y) {
      graphics::CopyPixels(cache.pixels.Row(y - drawn.top),
                           sheet.Row(y).subspan(drawn.left, drawn.width()));
    }
  } else {
    const graphics::Point origin{static_cast<float>(-drawn.left), static_cast<float>(-drawn.top)};
    graphics::Canvas(cache.pixels).DrawBitmap(sheet, origin);
  }

  for (int32_t y = drawn.top; y < drawn.bottom; ++y) {
    graphics::SetPixels(sheet.Row(y).subspan(drawn.left, drawn.width()), graphics::kTransparent);
  }
  oversized_.reset();
}

}  // namespace vorn::toolkit
