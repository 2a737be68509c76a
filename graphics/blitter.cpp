#include "graphics/blitter.h"

#include "graphics/pixel_rows.h"

namespace vorn::graphics {

void Blitter::Solid(int32_t x, int32_t y, size_t length, Pixel pixel) const {
  if (pixel == kTransparent) return;
  if (clip_mask_) return BlendSolid(Run(x, y, length), pixel, clip_mask_->Row(x, y));
  BlendSolid(Run(x, y, length), pixel);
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
