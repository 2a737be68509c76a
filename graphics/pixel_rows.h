// The inner loops. They use integers only, because an emulated processor computes floating point
// and vector arithmetic in software, and they spend nothing on what is transparent or opaque.
#pragma once

#include <span>

#include "graphics/color.h"

namespace vorn::graphics {

void SetPixels(std::span<Pixel> to, Pixel pixel);
// As memmove does, which the firmware's runtime does 8 bytes at a time.
void CopyPixels(std::span<Pixel> to, std::span<const Pixel> from);

// Each blends over `to`; any other row must be at least as long.
void BlendSolid(std::span<Pixel> to, Pixel pixel);
void BlendSolid(std::span<Pixel> to, Pixel pixel, std::span<const uint8_t> coverage);
void BlendRow(std::span<Pixel> to, std::span<const Pixel> from);
void BlendRow(std::span<Pixel> to, std::span<const Pixel> from, uint8_t alpha);
void BlendRow(std::span<Pixel> to, std::span<const Pixel> from, std::span<const uint8_t> coverage,
              uint8_t alpha);

// From `a` towards `b` by weight / 255.
constexpr Pixel Mix(Pixel a, Pixel b, uint8_t weight) {
  return a == b ? a : a - ScalePixel(a, weight) + ScalePixel(b, weight);
}

constexpr uint8_t ScaleAlpha(uint8_t alpha, uint8_t factor) {
  return static_cast<uint8_t>(ScalePixel(alpha, factor));
}

}  // namespace vorn::graphics
