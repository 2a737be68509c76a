// Lays a paint's colour or gradient on whatever a shape or a glyph covers.
#pragma once

#include <vector>

#include "graphics/blitter.h"

namespace vorn::graphics {

class Brush {
 public:
  // The matrix places the gradient.
  Brush(const Blitter& blitter, const Paint& paint, const Matrix& matrix);

  const IntRect& clip() const { return blitter_.clip(); }

  // Within the clip.
  void DrawSpan(int32_t x, int32_t y, int32_t length, uint8_t coverage) const;

  // These two clip for themselves.
  void DrawRect(const IntRect& rect) const;
  void DrawMask(const Mask& mask, int32_t dx = 0, int32_t dy = 0) const;

 private:
  void DrawGradientSpan(int32_t x, int32_t y, int32_t length, uint8_t coverage) const;

  Blitter blitter_;
  Pixel solid_;
  std::vector<Pixel> rings_;  // The gradient's colours from its centre out; empty without one.
  int32_t center_x_ = 0;      // In half pixels, so that the middle of a pixel is a whole number.
  int32_t center_y_ = 0;
  int64_t rings_per_half_pixel_ = 0;  // 16.16 fixed point.
};

}  // namespace vorn::graphics
