/*
 * Draws a horizontal line two pixels high as a band shape, which the size handlers keep as wide as
 * the inner frame and at half its height.
 */
#include "toolkit/controls/shape_control.h"

#include "toolkit/core/shape.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kLineHeight = 2;

CView& CreateLine(CView& parent) {
  CShape& line = Create<CShape>(parent);
  line.SetStyle(ShapeStyle::kBand);
  line.view().SetHeight(kLineHeight);
  return line.view();
}

}  // namespace

CShapeControl::CShapeControl(CView& parent) : CControl(parent), line_(CreateLine(inner_frame())) {}

void CShapeControl::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  // A text colour of 0 counts as not given, and white takes its place.
  line_.SetForeground(style().text.normal ? style().text.normal : graphics::kWhite);
}

void CShapeControl::OnWidthChanged() {
  CControl::OnWidthChanged();
  line_.SetWidth(inner_frame().GetWidth());
}

void CShapeControl::OnHeightChanged() {
  CControl::OnHeightChanged();
  line_.SetY(inner_frame().GetHeight() / 2);
}

}  // namespace vorn::toolkit
