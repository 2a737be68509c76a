#include "graphics/color.h"

#include <algorithm>

namespace vorn::graphics {

Color Unpremultiply(Pixel pixel) {
  const uint8_t alpha = AlphaOf(pixel);
  if (alpha == kOpaqueAlpha) return pixel;
  if (alpha == 0) return kTransparent;
  const auto restore = [alpha](uint8_t channel) {
    return static_cast<uint8_t>(std::min((channel * UINT8_MAX + alpha / 2) / alpha, UINT8_MAX));
  };
  return MakeColor(alpha, restore(RedOf(pixel)), restore(GreenOf(pixel)), restore(BlueOf(pixel)));
}

}  // namespace vorn::graphics
