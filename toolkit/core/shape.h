// An element that paints a line, a band or a glow along its view, in the view's foreground colour.
#pragma once

#include "toolkit/core/element.h"

namespace vorn::toolkit {

// Any other value paints nothing.
enum class ShapeStyle : int32_t {
  kLine = 0,  // The bottom edge; when vertical, the right one.
  kBand = 1,
  kGlowFromRight = 4,
  kGlowFromLeft = 5,
  kGlowFromCenter = 6,
};

class CShape : public CElement {
 public:
  explicit CShape(CView& parent);

  void SetStyle(ShapeStyle style);
  void SetVertical(bool vertical);

  void Paint(graphics::Canvas& canvas) override;

 private:
  ShapeStyle style_ = ShapeStyle::kLine;
  bool vertical_ = false;
};

}  // namespace vorn::toolkit
