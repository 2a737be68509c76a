#include "graphics/blitter.h"

#include "graphics/pixel_rows.h"

namespace vorn::graphics {

void Blitter::Solid(int32_t x, int32_t y, size_t length, Pixel pixel) const {
  if (pixel == kTransparent) return;
  if (clip_mask_) return BlendSolid(Run(x, y, length), pixel, clip_mask_->Row(x, y));
  BlendSolid(Run(x, y, length), pixel);
}

void Blitter::SolidRect(const IntRect& area, Pixel pixel) const {
  if (pixel == kTransparent || area.IsEmpty()) return;
  if (clip_mask_) {
    for (int32_t y = area.top; y < area.bottom; ++y) Solid(area.left, y, area.width(), pixel);
    return;
  }
  // Most of a page is flat fills of a few rows each, so the work per row is kept to the loop.
  drawn_.Join(area);
  const auto width = static_cast<size_t>(area.width());
  const bool opaque = AlphaOf(pixel) == kOpaqueAlpha;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const std::span<Pixel> run = target_->Row(y).subspan(area.left, width);
    if (opaque) {
      SetPixels(run, pixel);
    } else {
      BlendSolid(run, pixel);
    }
  }
}

void Blitter::SolidMask(const IntRect& area, const Mask& mask, int32_t dx, int32_t dy,
                        Pixel pixel) const {
  const auto width = static_cast<size_t>(area.width());
  if (clip_mask_) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
      Solid(area.left, y, mask.Row(area.left - dx, y - dy).first(width), pixel);
    }
    return;
  }
  // A glyph's rows are short, and a page has thousands of glyphs.
  drawn_.Join(area);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    BlendSolid(target_->Row(y).subspan(area.left, width), pixel,
               mask.Row(area.left - dx, y - dy).first(width));
  }
}

void Blitter::Solid(int32_t x, int32_t y, std::span<const uint8_t> coverage, Pixel pixel) const {
  if (!clip_mask_) return BlendSolid(Run(x, y, coverage.size()), pixel, coverage);
  for (const uint8_t covered : coverage) Solid(x++, y, 1, ScalePixel(pixel, covered));
}

void Blitter::Blend(int32_t x, int32_t y, std::span<const Pixel> pixels, uint8_t alpha) const {
  if (clip_mask_) return BlendRow(Run(x, y, pixels.size()), pixels, clip_mask_->Row(x, y), alpha);
  BlendRow(Run(x, y, pixels.size()), pixels, alpha);
}

void Blitter::Copy(int32_t x, int32_t y, std::span<const Pixel> opaque_pixels) const {
  if (clip_mask_) return Blend(x, y, opaque_pixels, kOpaqueAlpha);
  CopyPixels(Run(x, y, opaque_pixels.size()), opaque_pixels);
}

}  // namespace vorn::graphics
