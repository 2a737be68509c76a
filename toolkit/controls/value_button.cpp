#include "toolkit/controls/value_button.h"

#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kIndicatorSize = 10;
constexpr int32_t kIndicatorMargin = 5;
constexpr int32_t kArrowZoneWidth = 23;
constexpr uint8_t kActiveTitleAlpha = 100;

}  // namespace

CValueButton::CValueButton(CView& parent)
    : CTitledButton(parent), indicator_(inner_frame().AddChild()) {
  indicator_.SetSize(kIndicatorSize, kIndicatorSize);
}

void CValueButton::ApplyAttributes(AttributeList attributes) {
  using enum AttributeId;
  CTitledButton::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    switch (attribute.Id()) {
      case kAutoHeight: text_element().view().SetAutoHeight(attribute.AsFlag()); break;
      case kAutoSize: text_element().view().SetAutoSize(attribute.AsFlag()); break;
      case kIndicatorImage: indicator_image_ = attribute.AsImageId(); break;
      case kIndicatorHoverImage: indicator_hover_image_ = attribute.AsImageId(); break;
      default: break;
    }
  }
}

void CValueButton::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  const std::optional<std::u16string> title = GetValueText();
  if (!title) return;
  if (!HasIconBeside()) {
    LayOutTitleAlone(*title);
    GrowToTitle();
  } else if (title_view().GetAutoSize()) {
    LayOutTitleBesideIcon(*title);
  }
  indicator_.SetPosition({inner_frame().GetWidth() - kIndicatorSize - kIndicatorMargin,
                          inner_frame().GetHeight() / 2 - kIndicatorSize / 2});
}

CTitledButton::Appearance CValueButton::GetAppearance() const {
  if (GetLook() == Look::kNormal && view().IsActive()) {
    Appearance appearance = ActiveAppearance();
    appearance.title_alpha = kActiveTitleAlpha;
    return appearance;
  }
  Appearance appearance = AppearanceOf(GetLook());
  if (appearance.icon == Look::kHoverFocused) appearance.icon = Look::kHover;
  return appearance;
}

void CValueButton::UpdateStateStyle() {
  CTitledButton::UpdateStateStyle();
  if (IsEnabled() && IsPointerOver() && indicator_image_ && indicator_hover_image_) {
    const uint16_t image = pointer_over_indicator_ ? indicator_hover_image_ : indicator_image_;
    style().icon.hover.Sibling(image).ShowOn(indicator_);
  } else if (indicator_.IsImageOn()) {
    indicator_.SetImageOn(false);
  }
}

void CValueButton::Activate() {
  const KeepAlive keep(&view());
  ReportIfClickable({EventCode::kCommitted, kValueButtonOpen});
  UpdateStateStyle();
}

bool CValueButton::InArrowZone(const PointerEvent& event) const {
  const int32_t width = inner_frame().GetWidth();
  return event.x > width - kArrowZoneWidth && event.x <= width && event.y > 0 &&
         event.y <= inner_frame().GetHeight();
}

bool CValueButton::InIndicatorZone(const PointerEvent& event) const {
  const int32_t right = inner_frame().GetWidth() - kIndicatorMargin;
  const int32_t middle = inner_frame().GetHeight() / 2;
  return event.x > right - kIndicatorSize && event.x <= right &&
         event.y > middle - kIndicatorSize / 2 && event.y <= middle + kIndicatorSize;
}

void CValueButton::OnClick(const PointerEvent& event) {
  if (IsEnabled() && InArrowZone(event)) {
    ReportIfClickable({EventCode::kCommitted, kValueButtonRemove});
  }
}

void CValueButton::OnMiddle(const PointerEvent& event) {
  if (IsEnabled() && !InArrowZone(event)) Activate();
}

void CValueButton::OnHover(const PointerEvent& event) {
  if (!IsEnabled()) return;
  const bool was_over_indicator = std::exchange(pointer_over_indicator_, InIndicatorZone(event));
  if (IsPointerOver() && was_over_indicator == pointer_over_indicator_) return;
  CControl::OnHover(event);
  UpdateStateStyle();
  CElement::OnHover(event);
}

void CValueButton::OnLeave(const PointerEvent& event) {
  pointer_over_indicator_ = false;
  CTitledButton::OnLeave(event);
}

void CValueButton::OnPointerLeft(const PointerEvent& event) { CElement::OnLeave(event); }

bool CValueButton::OnKey(KeyAction action) {
  if (action == KeyAction::kEnter) return true;
  const uint16_t scan_code = App().GetCurrentKey().scan_code;
  if (scan_code != SCAN_F4 && scan_code != SCAN_DELETE) return CControl::OnKey(action);
  if (IsEnabled()) {
    ReportIfClickable(
        {EventCode::kCommitted, scan_code == SCAN_F4 ? kValueButtonOpen : kValueButtonRemove});
  }
  return true;
}

void CValueButton::OnFocusOut() {
  pointer_over_indicator_ = false;
  CTitledButton::OnFocusOut();
}

}  // namespace vorn::toolkit
