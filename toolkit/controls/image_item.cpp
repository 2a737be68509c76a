#include "toolkit/controls/image_item.h"

#include "toolkit/core/shared_state.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kValueTextSize = 9;
constexpr int32_t kValueTextWidth = 50;
constexpr int32_t kValueTextShift = 3;  // The middle of the picture is this much less wide.
constexpr uint8_t kGreyedFaceAlpha = 100;

void SwitchOff(CView& view) {
  if (view.IsImageOn()) view.SetImageOn(false);
}

}  // namespace

CImageItem::CImageItem(CView& parent)
    : CReactiveControl(parent),
      image_(inner_frame().AddChild()),
      overlay_(inner_frame().AddChild()) {}

void CImageItem::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  overlay_.SetAlpha(style().face.hover.IsGiven() ? graphics::kOpaqueAlpha : 0);
  ApplyBackground(image_, style().background.normal);
}

void CImageItem::UpdateStateStyle() {
  const bool greyed = GetState() == ControlState::kGreyed;
  // A picture that has no greyed form must not vanish for being greyed from the start.
  if (!greyed || !style().face.greyed.ShowOn(image_)) style().face.normal.ShowOn(image_);
  if (greyed || !IsPointerOver() || !style().face.hover.ShowOn(overlay_)) SwitchOff(overlay_);
}

void CImageItem::OnWidthChanged() {
  CControl::OnWidthChanged();
  image_.SetWidth(inner_frame().GetWidth());
  overlay_.SetWidth(inner_frame().GetWidth());
}

void CImageItem::OnHeightChanged() {
  CControl::OnHeightChanged();
  image_.SetHeight(inner_frame().GetHeight());
  overlay_.SetHeight(inner_frame().GetHeight());
}

CImageValueItem::CImageValueItem(CView& parent)
    : CImageItem(parent), text_(Create<CTextElement>(image_view())) {}

void CImageValueItem::ApplyAttributes(AttributeList attributes) {
  CImageItem::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    if (attribute.Id() == AttributeId::kValueTextX) text_position_.x = attribute.AsInt();
    if (attribute.Id() == AttributeId::kValueTextY) text_position_.y = attribute.AsInt();
  }
  // The attribute's size is scaled already.
  text_.style().font_size = style().text_size ? style().text_size : ScaledY(kValueTextSize);
  CView& text_view = text_.view();
  ApplyBackground(text_view, style().background.normal);
  text_view.SetAutoSize(true);
  text_view.SetWidth(kValueTextWidth);
  text_view.SetForeground(graphics::kWhite);
}

void CImageValueItem::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  if (!HasValue(GetValue())) return;
  text_.SetText(TextOf(GetValue()));
  CView& text_view = text_.view();
  const Position centered = {
      (inner_frame().GetWidth() - kValueTextShift) / 2 - text_view.GetWidth() / 2,
      inner_frame().GetHeight() / 2 - text_view.GetHeight() / 2};
  text_view.SetPosition(text_position_ == kCentered ? centered : text_position_);
}

void CImageButton::SetAlternateFaces(bool on) {
  alternate_faces_ = on;
  UpdateStateStyle();
}

void CImageButton::UpdateStateStyle() {
  // A frame, where the attributes ask for one, is all that tells the focus from the pointer.
  CControl::UpdateStateStyle();
  // There is no greyed face.
  image_view().SetAlpha(IsEnabled() ? graphics::kOpaqueAlpha : kGreyedFaceAlpha);
  const ByLook<ControlImageRef>& faces = style().face;
  const ControlImageRef at_rest =
      faces.normal.Sibling(alternate_faces_ ? faces.hover.id : faces.normal.id);
  const ControlImageRef focused = faces.normal.Sibling(faces.focused.id);
  const Look look = GetLookOrDimmed();

  if (look == Look::kFocused && alternate_faces_) {
    at_rest.ShowOn(image_view());
    focused.ShowOn(overlay_view());
    return;
  }
  if (look == Look::kFocused) {
    focused.ShowOn(image_view());
  } else if (look == Look::kNormal || look == Look::kGreyed) {
    at_rest.ShowOn(image_view());
  } else if (faces.hover.IsGiven()) {
    faces.normal.Sibling(alternate_faces_ ? faces.hover_focused.id : faces.focused.id)
        .ShowOn(image_view());
  }
  SwitchOff(overlay_view());
}

void CImageButton::Activate() {
  const KeepAlive keep(&view());
  ReportIfClickable({EventCode::kCommitted});
  UpdateStateStyle();
}

void CImageButton::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled()) Activate();
}

}  // namespace vorn::toolkit
