// A colour matrix in fixed point.
#pragma once

#include <span>

#include "graphics/color.h"

namespace vorn::graphics {

class ColorFilter {
 public:
  explicit ColorFilter(const ColorMatrix& matrix);

  void Apply(std::span<Pixel> pixels) const;

 private:
  Pixel Filtered(Pixel pixel) const;

  std::array<int32_t, std::tuple_size_v<ColorMatrix>> factors_;
};

}  // namespace vorn::graphics
