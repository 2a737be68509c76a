#include "graphics/brush.h"

#include "graphics/pixel_rows.h"

namespace vorn::graphics {
namespace {

constexpr int64_t kLastRing = UINT8_MAX;
constexpr int kFractionBits = 16;
constexpr float kSmallestRadius = 0.5F;

}  // namespace

Brush::Brush(const Blitter& blitter, const Paint& paint, const Matrix& matrix)
    : blitter_(blitter), solid_(Premultiply(paint.color)) {
  const RadialGradient& gradient = paint.gradient;
  if (!(gradient.radius > 0)) return;

  rings_.reserve(kLastRing + 1);
  for (int ring = 0; ring <= kLastRing; ++ring) {
    const Color color = Mix(gradient.inner, gradient.outer, static_cast<uint8_t>(ring));
    rings_.push_back(ScalePixel(Premultiply(color), AlphaOf(paint.color)));
  }
  const Point center = matrix.Map(gradient.center);
  center_x_ = Round(2 * center.x);
  center_y_ = Round(2 * center.y);
  const float radius = std::max(gradient.radius * matrix.LengthScale(), kSmallestRadius);
  rings_per_half_pixel_ = Round(float{kLastRing << kFractionBits} / (2 * radius));
}

void Brush::DrawSpan(int32_t x, int32_t y, int32_t length, uint8_t coverage) const {
  if (!rings_.empty()) return DrawGradientSpan(x, y, length, coverage);
  blitter_.Solid(x, y, length, ScalePixel(solid_, coverage));
}

void Brush::DrawRect(const IntRect& rect) const {
  const IntRect area = rect.Intersection(clip());
  if (area.IsEmpty()) return;
  if (rings_.empty()) return blitter_.SolidRect(area, solid_);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    DrawGradientSpan(area.left, y, area.width(), kOpaqueAlpha);
  }
}

void Brush::DrawMask(const Mask& mask, int32_t dx, int32_t dy) const {
  const IntRect area = mask.bounds().Offset(dx, dy).Intersection(clip());
  if (area.IsEmpty()) return;
  if (rings_.empty()) return blitter_.SolidMask(area, mask, dx, dy, solid_);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const auto coverage = mask.Row(area.left - dx, y - dy).first(area.width());
    int32_t x = area.left;
    for (const uint8_t covered : coverage) DrawGradientSpan(x++, y, 1, covered);
  }
}

void Brush::DrawGradientSpan(int32_t x, int32_t y, int32_t length, uint8_t coverage) const {
  const auto squared_rings = [this](int32_t pixel, int32_t center) {
    const int64_t half_pixels = std::abs(2 * pixel + 1 - center);
    const int64_t rings = std::min(half_pixels * rings_per_half_pixel_ >> kFractionBits, kLastRing);
    return rings * rings;
  };
  const int64_t vertical = squared_rings(y, center_y_);
  int64_t ring = 0;
  for (const int32_t end = x + length; x < end; ++x) {
    // Neighbours lie in nearly the same ring, so a step or two take the place of a square root.
    const int64_t squared = vertical + squared_rings(x, center_x_);
    while (ring < kLastRing && (ring + 1) * (ring + 1) <= squared) ++ring;
    while (ring * ring > squared) --ring;
    blitter_.Solid(x, y, 1, ScalePixel(rings_[ring], coverage));
  }
}

}  // namespace vorn::graphics
