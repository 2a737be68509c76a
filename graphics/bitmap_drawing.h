// One part of a bitmap on its way to the target: copied, stretched or turned.
#pragma once

#include <optional>

#include "graphics/blitter.h"
#include "graphics/color_filter.h"

namespace vorn::graphics {

class BitmapDrawing {
 public:
  // The part lies within the bitmap and is not empty.
  BitmapDrawing(const Blitter& blitter, const Bitmap& bitmap, const IntRect& part,
                const BitmapPaint& paint)
      : blitter_(blitter), bitmap_(bitmap), part_(part), paint_(paint) {
    if (paint.color_matrix) filter_.emplace(*paint.color_matrix);
  }

  void Upright(const IntRect& to) const;
  // The matrix takes the bitmap's coordinates to the target's.
  void Turned(const Matrix& placement) const;

 private:
  void Unscaled(const IntRect& to, const IntRect& area) const;
  void Stretched(const IntRect& to, const IntRect& area) const;
  void PutRow(int32_t x, int32_t y, std::span<const Pixel> pixels, bool opaque) const;

  Blitter blitter_;
  const Bitmap& bitmap_;
  IntRect part_;
  BitmapPaint paint_;
  std::optional<ColorFilter> filter_;
};

}  // namespace vorn::graphics
