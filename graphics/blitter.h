// The last step of all drawing: puts runs of pixels into the target, through the clip's mask.
#pragma once

#include "graphics/bitmap.h"
#include "graphics/mask.h"

namespace vorn::graphics {

// Every run must lie within `clip()`.
class Blitter {
 public:
  Blitter(Bitmap* target, const IntRect& clip, const Mask* clip_mask, IntRect& drawn)
      : target_(target), clip_(clip), clip_mask_(clip_mask), drawn_(drawn) {}

  const IntRect& clip() const { return clip_; }

  void Solid(int32_t x, int32_t y, size_t length, Pixel pixel) const;
  void Solid(int32_t x, int32_t y, std::span<const uint8_t> coverage, Pixel pixel) const;
  // Every row of the area alike.
  void SolidRect(const IntRect& area, Pixel pixel) const;
  // Through the coverage of the mask placed at (dx, dy), over the area.
  void SolidMask(const IntRect& area, const Mask& mask, int32_t dx, int32_t dy, Pixel pixel) const;
  void Blend(int32_t x, int32_t y, std::span<const Pixel> pixels, uint8_t alpha) const;
  void Copy(int32_t x, int32_t y, std::span<const Pixel> opaque_pixels) const;

 private:
  std::span<Pixel> Run(int32_t x, int32_t y, size_t length) const {
    drawn_.Join({x, y, x + static_cast<int32_t>(length), y + 1});
    return target_->Row(y).subspan(x, length);
  }

  Bitmap* target_;
  IntRect clip_;
  const Mask* clip_mask_;
  IntRect& drawn_;
};

}  // namespace vorn::graphics
