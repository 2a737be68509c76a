#include "toolkit/controls/curve_chart.h"

#include "graphics/canvas.h"
#include "resources/theme/art.h"
#include "resources/theme/palette.h"
#include "toolkit/images/image_cache.h"

namespace vorn::toolkit {
namespace {

constexpr float kCurveWidth = 2;

graphics::Point At(int64_t x, int64_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

void CCurveChart::SetFanCurves(const FanCurveSet& curves) {
  curves_ = curves;
  // The manual curve's first point is not the user's: the line starts level with the second.
  curves_.manual.duty[0] = curves_.manual.duty[1];
  view().MarkDirty();
}

void CCurveChart::ApplyAttributes(AttributeList attributes) {
  using enum AttributeId;
  CControl::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    switch (attribute.Id()) {
      case kWidth: samples_.assign(std::max(attribute.AsInt(), 0), 0); break;
      case kFanCurves:
        if (attribute.AsFanCurves()) SetFanCurves(*attribute.AsFanCurves());
        break;
      case kChartOffsetX: offset_.x = attribute.AsInt(); break;
      case kChartOffsetY: offset_.y = attribute.AsInt(); break;
      case kChartMode: mode_ = attribute.AsChartMode(); break;
      case kCurveColor: curve_color_ = attribute.AsColor(); break;
      default: break;
    }
  }
  view().SetImageOn(true);
}

void CCurveChart::Paint(graphics::Canvas& canvas) {
  CControl::Paint(canvas);
  if (mode_.shows_fan_curve) {
    PaintFanCurve(canvas);
  } else {
    PaintSamples(canvas);
  }
}

void CCurveChart::PaintFanCurve(graphics::Canvas& canvas) const {
  const FanCurve* curve = curves_.CurveOf(curves_.profile);
  if (!curve) return;
  const auto x = [&](size_t i) { return int64_t{offset_.x} + curve->temperature[i]; };
  const auto y = [&](size_t i) { return int64_t{offset_.y} + curve->duty[i]; };

  std::vector points = {At(offset_.x, inner_frame().GetHeight() - offset_.y), At(offset_.x, y(0))};
  for (size_t i = 0; i < FanCurve::kPoints; ++i) points.push_back(At(x(i), y(i)));
  points.push_back(At(view().GetWidth() - offset_.x, y(FanCurve::kPoints - 1)));
  canvas.DrawPolyline(points, {.color = curve_color_, .stroke_width = kCurveWidth});
}

void CCurveChart::PaintSamples(graphics::Canvas& canvas) const {
  if (samples_.empty() || mode_.full_scale == 0) return;
  const int64_t height = view().GetHeight();
  std::vector area = {At(0, height)};
  for (int64_t x = 0; const uint16_t sample : samples_) {
    area.push_back(At(x++, height - height * sample / mode_.full_scale));
  }
  area.push_back({area.back().x, area.front().y});

  if (const graphics::Bitmap* fill = CImageCache::GetInstance().LoadByResource(
          style().face.normal.set, theme::art::kChartFill)) {
    const auto saved = canvas.Save();
    canvas.ClipPolygon(area);
    canvas.DrawBitmap(*fill, graphics::Rect::FromSize(0, 0, view().GetWidth(), view().GetHeight()));
  }
  canvas.DrawPolyline(std::span(area).subspan(1, samples_.size()),
                      {.color = theme::kPlainSampleLine});
}

}  // namespace vorn::toolkit
