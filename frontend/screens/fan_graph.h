// The fan page's curve graph: one fan's curve for the profile shown, and in Manual the curve's
// three free points, which the user drags with the pointer. The graph keeps them in order, 5
// degrees apart, and never lets a later point's duty fall below an earlier one's.
#pragma once

#include <array>
#include <string>

#include "platform/protocols/fan_profile_table.h"
#include "toolkit/controls/control.h"

namespace vorn::frontend {

// The chart is 495 x 246 pixels: x grows with the temperature from 0 to 100 degrees, y grows
// downwards from full power at 0.
inline constexpr int32_t kChartWidth = 495;
inline constexpr int32_t kChartHeight = 246;
inline constexpr int32_t kChartTopTemperature = 100;
inline constexpr uint32_t kPercent = 100;
// The chart's grid, which its scales name.
inline constexpr uint32_t kChartDegreesStep = 20;
inline constexpr uint32_t kChartPercentStep = 25;

// One point of the chart, and the temperature and power it stands for.
int32_t ChartXOf(uint32_t temperature);
uint32_t TemperatureAt(int32_t x);
uint32_t PercentAt(int32_t y);

// In place: the curve's temperatures become x pixels and its duties y pixels of a w x h chart.
void FanCurveToChart(FanCurve& curve, int32_t width, int32_t height);
// The reverse, for the 495 x 246 chart.
FanCurve ChartToFanCurve(const FanCurve& chart);
// All five curves of a set.
void FanCurvesToChart(FanCurveSet& set);
// Where a point of the curve is put when the page is built, by whole pixels.
toolkit::Position PointPlaceOf(uint32_t temperature, uint32_t duty);

// "Temperature: 50°C\nFan Power Duty: 60%" for a point at x 247 and y 98.
std::u16string FanPointTooltipText(int32_t x, int32_t y);

class CFanCurveGraph;

// One dragged point of the graph.
class CFanPoint final : public toolkit::CControl {
 public:
  static constexpr toolkit::ClassInfo kClassInfo{u"CFanPoint"};

  explicit CFanPoint(toolkit::CView& parent);

  bool IsKindOf(const toolkit::ClassInfo& info) const override {
    return &info == &kClassInfo || CControl::IsKindOf(info);
  }

  bool IsDragged() { return drag_tracker().IsActive(); }
  // The graph shows the point only in Manual, and never the first and the last.
  void SetShownByGraph(bool shown);
  void SetState(toolkit::ControlState state) override;

  void Paint(graphics::Canvas& canvas) override;
  void OnPress(const toolkit::PointerEvent& event) override;
  bool OnKey(KeyAction /*action*/) override { return false; }

 private:
  void UpdateVisibility();

  bool shown_by_graph_ = false;
};

// Takes the points as they are made, and keeps them where the drag rules say.
class FanPointLayout final : public toolkit::CLayout {
 public:
  static constexpr size_t kCapacity = 11;

  explicit FanPointLayout(CFanCurveGraph& graph) : graph_(graph) {}

  void Relayout(toolkit::CView& /*view*/) override {}
  void ChildAdded(toolkit::CView& view, toolkit::CView& child) override;
  void ChildRemoved(toolkit::CView& view, toolkit::CView& child) override;

  const std::vector<CFanPoint*>& points() const { return points_; }
  bool movable = true;

 private:
  CFanCurveGraph& graph_;
  std::vector<CFanPoint*> points_;
};

class CFanCurveGraph final : public toolkit::CControl {
 public:
  static constexpr toolkit::ClassInfo kClassInfo{u"CFanCurveGraph"};

  explicit CFanCurveGraph(toolkit::CView& parent);

  bool IsKindOf(const toolkit::ClassInfo& info) const override {
    return &info == &kClassInfo || CControl::IsKindOf(info);
  }

  // 361 the fan's set in chart pixels, 364 and 365 the chart's origin in the control.
  void ApplyAttributes(toolkit::AttributeList attributes) override;
  toolkit::CView* GetContentView() override { return &points_view_; }

  const FanCurveSet& curves() const { return curves_; }
  // A copy in chart pixels, from the page's own arithmetic.
  void SetCurves(const FanCurveSet& chart);
  FanProfile profile() const { return profile_; }
  void SetProfile(FanProfile profile);
  bool fan_off() const { return fan_off_; }
  void SetFanOff(bool fan_off) { fan_off_ = fan_off; }
  FanControlType control_type() const { return control_type_; }
  void SetControlType(FanControlType type) { control_type_ = type; }
  uint32_t fan_id() const { return fan_id_; }
  bool modified() const { return modified_; }
  void MarkModified() { modified_ = true; }

  // Where the points are now, in chart pixels.
  FanCurve ReadPointPositions() const;
  // The points become the saved Manual curve; the flag and the drive go into the set.
  void SnapshotManualPoints();
  // In Manual: the points go back to the saved curve.
  void RestoreManualPoints();

  // The drag rules, run when a point has moved.
  void KeepPointX(size_t index);
  void KeepPointY(size_t index);

  void Paint(graphics::Canvas& canvas) override;
  void OnRelease(const toolkit::PointerEvent& event) override;
  bool OnKey(KeyAction /*action*/) override { return false; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  const std::vector<CFanPoint*>& points() const { return point_layout_.points(); }
  void MoveToTemperature(CFanPoint& point, uint32_t temperature);
  void PointMoved(const CFanPoint& point);
  void ShowDragTooltip(const CFanPoint& point);
  void PaintGrid(graphics::Canvas& canvas) const;
  void PaintCurve(graphics::Canvas& canvas, const FanCurve& chart, uint32_t color,
                  bool from_bottom) const;

  toolkit::CView& points_view_;
  FanPointLayout& point_layout_;
  int32_t margin_x_ = 0;
  int32_t margin_y_ = 0;
  FanCurveSet curves_ = {};
  FanProfile profile_ = FanProfile::kManual;
  bool fan_off_ = false;
  FanControlType control_type_ = FanControlType::kDc;
  uint32_t fan_id_ = 0;
  bool modified_ = false;
};

}  // namespace vorn::frontend
