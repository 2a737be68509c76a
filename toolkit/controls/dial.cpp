#include "toolkit/controls/dial.h"

#include "graphics/canvas.h"
#include "resources/theme/palette.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

using enum AttributeId;

constexpr int32_t kFullScale = 900;
constexpr int32_t kFullTurn = 360;
constexpr int32_t kUpToRight = 90;  // From twelve o'clock to three.
constexpr int32_t kMajorStep = 30;
constexpr int32_t kMinorStep = 6;

struct Tick {
  float width;
  float length;
};

constexpr Tick kMajorTick = {3, 8};
constexpr Tick kMinorTick = {2, 5};
constexpr float kScaleRatio = 0.8F;  // The scale's diameter, as a share of the height.

constexpr int32_t kLabelSize = 10;
constexpr float kLabelDistance = 16;  // From a major tick to the middle of its label.
constexpr int32_t kUnitSize = 12;
constexpr float kUnitBaseline = 80;
constexpr int32_t kValueSize = 18;
constexpr double kValuePlace = 0.57;

}  // namespace

CDial::CDial(CView& parent)
    : CControl(parent),
      needle_(inner_frame().AddChild()),
      overlay_(inner_frame().AddChild()),
      value_text_(Create<CTextElement>(inner_frame())) {
  value_text_.style().font_size = kValueSize;
  value_text_.style().horizontal_align = HorizontalAlign::kCenter;
  value_text_.view().SetAutoSize(true);
  value_text_.view().SetForeground(style().text.normal);
  value_text_.SetText(u"0");
}

void CDial::SetUnitText(std::u16string unit) {
  unit_ = std::move(unit);
  view().MarkDirty();
}

void CDial::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    if (attribute.Id() == kStartAngle) start_angle_ = attribute.AsInt();
    if (attribute.Id() == kEndAngle) end_angle_ = attribute.AsInt();
    face_image_.Take(attribute, {kDialFaceSet, kDialFaceImage, kDialFaceFile});
    needle_image_.Take(attribute, {kNeedleSet, kNeedleImage, kNeedleFile});
    overlay_image_.Take(attribute, {kDialOverlaySet, kDialOverlayImage, kDialOverlayFile});
  }
  face_image_.ShowOn(view());
  needle_image_.ShowOn(needle_);
  overlay_image_.ShowOn(overlay_);
  ApplyForeground(value_text_.view(), style().text.normal);
  view().MarkDirty();
}

void CDial::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  const auto shown = static_cast<uint16_t>(NumberOf(GetValue()));
  const int32_t angle = Interpolate(start_angle_ + kUpToRight, end_angle_ + kUpToRight,
                                    static_cast<double>(shown) / kFullScale);
  needle_.SetRotation(angle);
  overlay_.SetRotation(angle);

  const auto* range = std::get_if<NumberRange>(&GetBoundData());
  const DisplayFormat format =
      range && IsSignedKind(GetValueKind()) ? range->format : DisplayFormat::kSignedDecimal;
  if (const auto text = ValueToText(uint64_t{shown}, GetValueKind(), format)) {
    value_text_.SetText(*text);
  }
}

void CDial::Paint(graphics::Canvas& canvas) {
  for (int32_t angle = start_angle_; angle <= end_angle_; angle += kMinorStep) {
    PaintTick(canvas, angle);
  }
  PaintCentered(canvas, unit_, kUnitSize,
                {static_cast<float>(view().GetWidth()) / 2, kUnitBaseline});
}

void CDial::PaintTick(graphics::Canvas& canvas, int32_t angle) const {
  const auto bounds = graphics::Rect::FromSize(0, 0, view().GetWidth(), view().GetHeight());
  const graphics::Point center = {bounds.right / 2, bounds.bottom / 2};
  const auto turn = graphics::Matrix::Rotation(static_cast<float>(angle + kUpToRight), center);
  const float rim = bounds.bottom * (1 - kScaleRatio) / 2;
  const auto inward = [&](float distance) {
    return turn.Map(graphics::Point{center.x, rim + distance});
  };

  const int32_t along = angle - start_angle_;
  const bool major = along % kMajorStep == 0;
  const Tick tick = major ? kMajorTick : kMinorTick;
  canvas.DrawLine(
      inward(0), inward(tick.length),
      {.color = major ? theme::kPlainMajorTick : style().text.normal, .stroke_width = tick.width});

  const int32_t arc = end_angle_ - start_angle_;
  const bool covers_first_label = arc == kFullTurn && along == arc;
  if (!major || covers_first_label) return;
  graphics::Point place = inward(tick.length + kLabelDistance);
  place.y += static_cast<float>(kLabelSize) / 3;  // About half the height of a digit.
  PaintCentered(canvas, IntegerToWideString(arc ? int64_t{kFullScale} * along / arc : 0),
                kLabelSize, place);
}

// Digits are about half as wide as the text is high.
void CDial::PaintCentered(graphics::Canvas& canvas, std::u16string_view text, int32_t size,
                          graphics::Point on_baseline) const {
  on_baseline.x -= static_cast<float>(text.size() * size) / 4;
  canvas.DrawText(text, on_baseline, {.color = style().text.normal, .text_size = size});
}

void CDial::OnWidthChanged() {
  CControl::OnWidthChanged();
  PlaceParts();
}

void CDial::OnHeightChanged() {
  CControl::OnHeightChanged();
  PlaceParts();
}

void CDial::PlaceParts() {
  const int32_t width = inner_frame().GetWidth();
  const int32_t height = inner_frame().GetHeight();
  for (CView* turning : {&needle_, &overlay_}) {
    turning->SetSize(width, height);
    turning->SetPivot({width / 2, height / 2});
  }
  value_text_.Refresh();
  value_text_.view().SetPosition(Interpolate(Position(), {width, height}, kValuePlace));
}

}  // namespace vorn::toolkit
