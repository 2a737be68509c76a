#include "frontend/screens/fan_graph.h"

#include <algorithm>

#include "frontend/menu/tooltips.h"
#include "graphics/canvas.h"
#include "platform/base/format.h"
#include "resources/theme/palette.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "utilities/fan/fan_settings.h"

namespace vorn::frontend {
namespace {

using toolkit::CView;
using toolkit::ViewChange;

constexpr float kRound = 0.5F;
constexpr uint32_t kPointGap = 5;  // Degrees between neighbouring points.
constexpr size_t kFirst = 0;

// The curves, as they are drawn: fixed colours, so that the saved and the live Manual curve can be
// told apart in any theme.
constexpr float kCurveWidth = 2;
constexpr uint32_t kProfileCurveColor = 0xFFF2B700;
constexpr uint32_t kSavedCurveColor = 0xFFCCCCCC;
constexpr uint32_t kLiveCurveColor = 0xFFFF0000;

// The drag tooltip goes below the pointer, where it fits.
constexpr int32_t kTooltipBelow = 32;
constexpr int32_t kTooltipRoomX = 115;
constexpr int32_t kTooltipRoomY = 57;
constexpr int32_t kTooltipWidth = 140;

constexpr float kPointRing = 2;

uint32_t Truncate(float value) { return value <= 0 ? 0 : static_cast<uint32_t>(value); }

uint32_t PercentOfDuty(uint32_t duty) {
  return Truncate(static_cast<float>(duty) * kPercent / utilities::kFullPower + kRound);
}

graphics::Point At(int32_t x, int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

int32_t ChartXOf(uint32_t temperature) {
  return static_cast<int32_t>(
      Truncate(static_cast<float>(temperature) * kChartWidth / kChartTopTemperature + kRound));
}

uint32_t TemperatureAt(int32_t x) {
  return Truncate(static_cast<float>(x) * kChartTopTemperature / kChartWidth + kRound);
}

uint32_t PercentAt(int32_t y) {
  return Truncate(static_cast<float>(kChartHeight - y) * kPercent / kChartHeight + kRound);
}

void FanCurveToChart(FanCurve& curve, int32_t width, int32_t height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    curve.temperature[i] =
        Truncate(w * static_cast<float>(curve.temperature[i]) / kChartTopTemperature + kRound);
    const auto percent = static_cast<float>(PercentOfDuty(curve.duty[i]));
    curve.duty[i] = Truncate(h - h * percent / kPercent + kRound);
  }
}

FanCurve ChartToFanCurve(const FanCurve& chart) {
  FanCurve curve{};
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    curve.temperature[i] = TemperatureAt(static_cast<int32_t>(chart.temperature[i]));
    const uint32_t percent = PercentAt(static_cast<int32_t>(chart.duty[i]));
    curve.duty[i] =
        Truncate(static_cast<float>(percent) * utilities::kFullPower / kPercent + kRound);
  }
  return curve;
}

void FanCurvesToChart(FanCurveSet& set) {
  for (FanCurve* curve : {&set.standard, &set.turbo, &set.silent, &set.full_speed, &set.manual})
    FanCurveToChart(*curve, kChartWidth, kChartHeight);
}

toolkit::Position PointPlaceOf(uint32_t temperature, uint32_t duty) {
  const auto percent = static_cast<int32_t>(PercentOfDuty(duty));
  return {static_cast<int32_t>(temperature) * kChartWidth / kChartTopTemperature,
          kChartHeight - percent * kChartHeight / static_cast<int32_t>(kPercent)};
}

std::u16string FanPointTooltipText(int32_t x, int32_t y) {
  return WideSPrint(u"Temperature: %d\u00B0C\nFan Power Duty: %d%%", TemperatureAt(x),
                    PercentAt(y));
}

// The point.

CFanPoint::CFanPoint(CView& parent) : CControl(parent) {
  view().SetDrawsContent(true);
  drag_tracker().settings().mode = toolkit::DragMode::kBoth;
  UpdateVisibility();
}

void CFanPoint::SetShownByGraph(bool shown) {
  shown_by_graph_ = shown;
  UpdateVisibility();
}

void CFanPoint::SetState(toolkit::ControlState state) {
  CControl::SetState(state);
  UpdateVisibility();
}

void CFanPoint::UpdateVisibility() {
  view().SetVisible(shown_by_graph_ && GetState() != toolkit::ControlState::kHidden);
}

void CFanPoint::OnPress(const toolkit::PointerEvent& event) {
  // A greyed point stays where it is.
  SetDragBehavior(IsEnabled() ? toolkit::DragBehavior::kTrack : toolkit::DragBehavior::kNone);
  CControl::OnPress(event);
}

void CFanPoint::Paint(graphics::Canvas& canvas) {
  using toolkit::Look;
  const Look look = GetLook();
  const uint32_t fill = look == Look::kGreyed ? theme::kDisabledText
                        : look == Look::kFocused || look == Look::kHoverFocused
                            ? theme::kBrightAccent
                            : theme::kBrightText;
  const auto side = static_cast<float>(std::min(view().GetWidth(), view().GetHeight()));
  const graphics::Rect bounds = graphics::Rect::FromSize(0.0F, 0.0F, side, side);
  canvas.DrawRoundRect(bounds, side / 2, {.color = theme::kBackdrop});
  canvas.DrawRoundRect(bounds.Grown(-kPointRing), side / 2 - kPointRing, {.color = fill});
}

// The layout.

void FanPointLayout::ChildAdded(CView& /*view*/, CView& child) {
  auto* point = toolkit::ControllerAs<CFanPoint>(&child);
  if (!point) return;
  child.SetFocusable(true);
  point->SetDragBehavior(toolkit::DragBehavior::kTrack);
  if (points_.size() >= kCapacity) return;
  const size_t index = points_.size();
  points_.push_back(point);
  child.AddListener(ViewChange::kX, graph_.view(), [this, index] { graph_.KeepPointX(index); });
  child.AddListener(ViewChange::kY, graph_.view(), [this, index] { graph_.KeepPointY(index); });
  point->SetShownByGraph(false);
}

void FanPointLayout::ChildRemoved(CView& /*view*/, CView& child) {
  child.SetFocusable(false);
  std::erase_if(points_, [&](const CFanPoint* point) { return &point->view() == &child; });
}

// The graph.

CFanCurveGraph::CFanCurveGraph(CView& parent)
    : CControl(parent),
      points_view_(inner_frame().AddChild()),
      point_layout_(points_view_.MakeLayout<FanPointLayout>(*this)) {
  view().SetDrawsContent(true);
}

void CFanCurveGraph::ApplyAttributes(toolkit::AttributeList attributes) {
  using enum toolkit::AttributeId;
  CControl::ApplyAttributes(attributes);
  for (const toolkit::Attribute& attribute : attributes) {
    switch (attribute.Id()) {
      case kFanCurves:
        if (attribute.AsFanCurves()) SetCurves(*attribute.AsFanCurves());
        break;
      case kChartOffsetX: margin_x_ = attribute.AsInt(); break;
      case kChartOffsetY: margin_y_ = attribute.AsInt(); break;
      default: break;
    }
  }
}

void CFanCurveGraph::SetCurves(const FanCurveSet& chart) {
  curves_ = chart;
  fan_off_ = chart.fan_off != 0;
  control_type_ = chart.control_type;
  fan_id_ = chart.fan_id;
  view().MarkDirty();
}

void CFanCurveGraph::SetProfile(FanProfile profile) {
  profile_ = profile;
  const bool manual = profile == FanProfile::kManual;
  const size_t count = points().size();
  for (size_t i = 0; i < count; ++i) points()[i]->SetShownByGraph(manual && i > 0 && i + 1 < count);
  point_layout_.movable = manual;
  view().MarkDirty();
}

FanCurve CFanCurveGraph::ReadPointPositions() const {
  FanCurve chart{};
  for (size_t i = 0; i < std::min(points().size(), FanCurve::kPoints); ++i) {
    chart.temperature[i] = static_cast<uint32_t>(std::max(points()[i]->view().GetX(), 0));
    chart.duty[i] = static_cast<uint32_t>(std::max(points()[i]->view().GetY(), 0));
  }
  return chart;
}

void CFanCurveGraph::SnapshotManualPoints() {
  if (!points().empty()) curves_.manual = ReadPointPositions();
  curves_.fan_off = fan_off_ ? 1 : 0;
  curves_.control_type = control_type_;
  if (profile_ == FanProfile::kManual) modified_ = false;
}

void CFanCurveGraph::RestoreManualPoints() {
  if (profile_ != FanProfile::kManual) return;
  for (size_t i = 0; i < std::min(points().size(), FanCurve::kPoints); ++i) {
    points()[i]->view().SetPosition({static_cast<int32_t>(curves_.manual.temperature[i]),
                                     static_cast<int32_t>(curves_.manual.duty[i])});
  }
  SnapshotManualPoints();
  view().MarkDirty();
}

void CFanCurveGraph::MoveToTemperature(CFanPoint& point, uint32_t temperature) {
  const int32_t x = ChartXOf(temperature);
  if (point.view().GetX() != x) point.view().SetX(x);
}

void CFanCurveGraph::KeepPointX(size_t index) {
  if (!point_layout_.movable || index >= points().size() || points().size() < FanCurve::kPoints)
    return;
  CFanPoint& point = *points()[index];
  if (!point.view().IsVisible()) return;
  const auto x = [&](size_t i) { return points()[i]->view().GetX(); };
  const int32_t w = point.view().GetWidth();
  const auto t = [](int32_t at) { return TemperatureAt(at); };
  switch (index) {
    case 1:
      if (x(1) < x(0)) {
        MoveToTemperature(point, t(x(0)));
      } else if (t(x(1) + w) + 1 > t(x(2))) {
        MoveToTemperature(point, t(x(2)) - kPointGap);
      }
      break;
    case 2:
      if (t(x(2)) < t(x(1) + w) + 1) {
        MoveToTemperature(point, t(x(1)) + kPointGap);
      } else if (t(x(2) + w) + 1 > t(x(3))) {
        MoveToTemperature(point, t(x(3)) - kPointGap);
      }
      break;
    case 3:
      if (t(x(3)) < t(x(2) + w) + 1) {
        MoveToTemperature(point, t(x(2)) + kPointGap);
      } else if (x(3) > x(4)) {
        MoveToTemperature(point, t(x(4)));
      }
      break;
    default: break;  // The first and the last point are not the user's.
  }
  PointMoved(point);
}

void CFanCurveGraph::KeepPointY(size_t index) {
  if (!point_layout_.movable || index >= points().size()) return;
  CFanPoint& point = *points()[index];
  CView& moved = point.view();
  const int32_t lowest = points_view_.GetY() + points_view_.GetHeight() - moved.GetHeight();
  int32_t y = std::clamp(moved.GetY(), points_view_.GetY(), std::max(lowest, points_view_.GetY()));

  const size_t count = points().size();
  const auto view_of = [&](size_t i) -> CView& { return points()[i]->view(); };
  if (index > kFirst) {
    // The duty never falls below the first point's, and no earlier point's rises above it.
    if (!view_of(kFirst).IsVisible() && y > view_of(kFirst).GetY()) y = view_of(kFirst).GetY();
    for (size_t i = index; i-- > 0 && view_of(i).IsVisible();) {
      if (view_of(i).GetY() < y) view_of(i).SetY(y);
    }
  }
  if (index + 1 < count) {
    // Nor does it rise above the last point's, and no later point's falls below it.
    CView& last = view_of(count - 1);
    if (!last.IsVisible() && y < last.GetY()) y = last.GetY();
    for (size_t i = index + 1; i < count && view_of(i).IsVisible(); ++i) {
      if (view_of(i).GetY() > y) view_of(i).SetY(y);
    }
  }
  if (moved.GetY() != y) moved.SetY(y);
  PointMoved(point);
}

void CFanCurveGraph::PointMoved(const CFanPoint& point) {
  view().MarkDirty();
  ShowDragTooltip(point);
}

void CFanCurveGraph::ShowDragTooltip(const CFanPoint& point) {
  if (!const_cast<CFanPoint&>(point).IsDragged()) return;
  const toolkit::Position pointer = toolkit::App().GetPointerPosition();
  const toolkit::CDesktop& desktop = toolkit::CDesktop::GetInstance();
  if (pointer.x + kTooltipRoomX >= desktop.GetWidth() ||
      pointer.y + kTooltipRoomY >= desktop.GetHeight())
    return;
  ShowTooltip(FanPointTooltipText(point.view().GetX(), point.view().GetY()),
              {pointer.x, pointer.y + kTooltipBelow}, kTooltipWidth);
}

void CFanCurveGraph::OnRelease(const toolkit::PointerEvent& event) {
  CControl::OnRelease(event);
  view().MarkDirty();
  // The tooltip is the desktop's one: it is hidden, never taken away from those who share it.
  HideTooltip();
  modified_ = true;
  Report({toolkit::EventCode::kCommitted});
}

void CFanCurveGraph::OnWidthChanged() {
  CControl::OnWidthChanged();
  points_view_.SetWidth(inner_frame().GetWidth());
}

void CFanCurveGraph::OnHeightChanged() {
  CControl::OnHeightChanged();
  points_view_.SetHeight(inner_frame().GetHeight());
}

void CFanCurveGraph::PaintCurve(graphics::Canvas& canvas, const FanCurve& chart, uint32_t color,
                                bool from_bottom) const {
  const int32_t bottom = view().GetHeight() - margin_y_;
  const auto x = [&](size_t i) { return margin_x_ + static_cast<int32_t>(chart.temperature[i]); };
  const auto y = [&](size_t i) { return margin_y_ + static_cast<int32_t>(chart.duty[i]); };
  std::vector<graphics::Point> line;
  if (from_bottom) {
    // A fan that may stop runs along the bottom until its first point's temperature.
    line = {At(margin_x_, bottom), At(x(1), bottom)};
  } else {
    line = {At(margin_x_, bottom), At(margin_x_, y(0))};
  }
  for (size_t i = 0; i < FanCurve::kPoints; ++i) line.push_back(At(x(i), y(i)));
  line.push_back(At(view().GetWidth() - margin_x_, y(FanCurve::kPoints - 1)));
  canvas.DrawPolyline(
      line, {.color = color, .style = graphics::PaintStyle::kStroke, .stroke_width = kCurveWidth});
}

void CFanCurveGraph::PaintGrid(graphics::Canvas& canvas) const {
  const graphics::Paint line{.color = theme::kLine, .anti_alias = false};
  const int32_t left = margin_x_;
  const int32_t top = margin_y_;
  for (uint32_t degrees = 0; degrees <= kChartTopTemperature; degrees += kChartDegreesStep) {
    const int32_t x = left + ChartXOf(degrees);
    canvas.DrawLine(At(x, top), At(x, top + kChartHeight), line);
  }
  for (uint32_t percent = 0; percent <= kPercent; percent += kChartPercentStep) {
    const int32_t y = top + kChartHeight -
                      static_cast<int32_t>(percent) * kChartHeight / static_cast<int32_t>(kPercent);
    canvas.DrawLine(At(left, y), At(left + kChartWidth, y), line);
  }
}

void CFanCurveGraph::Paint(graphics::Canvas& canvas) {
  CControl::Paint(canvas);
  PaintGrid(canvas);
  if (points().empty()) return;
  if (profile_ != FanProfile::kManual) {
    if (const FanCurve* curve = curves_.CurveOf(profile_))
      PaintCurve(canvas, *curve, kProfileCurveColor, false);
    return;
  }
  PaintCurve(canvas, curves_.manual, kSavedCurveColor, fan_off_);
  if (points().size() >= FanCurve::kPoints)
    PaintCurve(canvas, ReadPointPositions(), kLiveCurveColor, fan_off_);
}

}  // namespace vorn::frontend
