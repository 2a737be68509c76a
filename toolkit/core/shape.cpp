#include "toolkit/core/shape.h"

#include "graphics/canvas.h"

namespace vorn::toolkit {

CShape::CShape(CView& parent) : CElement(parent) { view().SetDrawsContent(true); }

void CShape::SetStyle(ShapeStyle style) {
  style_ = style;
  view().MarkDirty();
}

void CShape::SetVertical(bool vertical) {
  vertical_ = vertical;
  view().MarkDirty();
}

void CShape::Paint(graphics::Canvas& canvas) {
  const graphics::Color color = view().GetForeground();
  const auto width = static_cast<float>(view().GetWidth());
  const auto height = static_cast<float>(view().GetHeight());
  const graphics::Rect band{0, 0, width, height};
  const auto glow = [&](float x, float radius, graphics::Color outer) {
    canvas.DrawRect(band, {.color = color, .gradient = {{x, height / 2}, radius, color, outer}});
  };

  switch (style_) {
    case ShapeStyle::kLine:
      return canvas.DrawRect({vertical_ ? width - 1 : 0, vertical_ ? 0 : height - 1, width, height},
                             {.color = color});
    case ShapeStyle::kBand: return canvas.DrawRect(band, {.color = color});
    case ShapeStyle::kGlowFromRight: return glow(width, width, graphics::kTransparent);
    case ShapeStyle::kGlowFromLeft: return glow(0, width, graphics::WithAlpha(color, 0));
    case ShapeStyle::kGlowFromCenter: return glow(width / 2, width / 2, graphics::kTransparent);
  }
}

}  // namespace vorn::toolkit
