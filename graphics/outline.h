// A shape in the target's pixels, which FreeType strokes and turns into coverage.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "graphics/freetype.h"
#include "graphics/mask.h"

namespace vorn::graphics {

class Outline {
 public:
  using SpanSink = std::function<void(int32_t x, int32_t y, int32_t length, uint8_t coverage)>;

  static Outline Polygon(std::span<const Point> corners, const Matrix& matrix);
  static Outline RoundRect(const Rect& rect, float radius, const Matrix& matrix);

  // What a pen of that width covers on its way along this outline.
  Outline Stroked(float width, bool closed) const;

  void Rasterize(const IntRect& clip, bool anti_alias, const SpanSink& sink) const;
  Mask ToMask(const IntRect& clip, bool anti_alias) const;

 private:
  using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;
  using Index = std::remove_pointer_t<decltype(FT_Outline::contours)>;

  void Add(Point point, Tag tag);
  void EndContour();
  IntRect Bounds() const;
  FT_Outline View() const;

  std::vector<FT_Vector> points_;
  std::vector<Tag> tags_;
  std::vector<Index> contour_ends_;
};

}  // namespace vorn::graphics
