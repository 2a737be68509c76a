// A chart of either a fan's curve or a series of samples, as its ChartMode says.
#pragma once

#include "platform/protocols/fan_profile_table.h"
#include "resources/theme/palette.h"
#include "toolkit/controls/control.h"

namespace vorn::toolkit {

class CCurveChart : public CControl {
 public:
  using CControl::CControl;

  // In the chart's pixels. The curve of the set's own profile is drawn.
  void SetFanCurves(const FanCurveSet& curves);
  const FanCurveSet& fan_curves() const { return curves_; }

  // One for each pixel of the width. Whoever changes them marks the view dirty.
  std::span<uint16_t> samples() { return samples_; }

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &view(); }
  void Paint(graphics::Canvas& canvas) override;

 private:
  void PaintFanCurve(graphics::Canvas& canvas) const;
  void PaintSamples(graphics::Canvas& canvas) const;

  ChartMode mode_;
  std::vector<uint16_t> samples_;
  FanCurveSet curves_ = {};
  Position offset_;
  graphics::Color curve_color_ = theme::kPlainHighlight;
};

}  // namespace vorn::toolkit
