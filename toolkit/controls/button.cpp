/*
 * Turns clicks, focus changes and pointer moves into events for the owner, and keeps the title
 * laid out around the icon. Clicks and, if so set, the gain of focus lead to Activate, which
 * reports kCommitted. New attributes and new values both end in LayOutTitle, which picks the
 * layout by the place of the icon.
 */
#include "toolkit/controls/button.h"

#include "toolkit/text/text_element.h"

namespace vorn::toolkit {

CButton::CButton(CView& parent) : CTitledButton(parent) {}

void CButton::ApplyAttributes(AttributeList attributes) {
  using enum AttributeId;
  CTitledButton::ApplyAttributes(attributes);
  CView& text_view = text_element().view();
  for (const Attribute& attribute : attributes) {
    switch (attribute.Id()) {
      case kAutoHeight:
        text_view.SetAutoSize(false);
        title_view().SetAutoHeight(true);
        break;
      case kAutoSize: text_view.SetAutoSize(attribute.AsFlag()); break;
      // The list is read in order, so a kAutoSize that follows this entry decides the text's auto
      // size again.
      case kWrapTitle:
        text_element().style().ellipsis = false;
        text_view.SetAutoSize(false);
        text_view.SetAutoHeight(true);
        break;
      case kActivateOnFocus: activate_on_focus_ = attribute.AsFlag(); break;
      case kActivateWhenUnfocusable: activate_when_unfocusable_ = attribute.AsFlag(); break;
      case kReportPointer: report_pointer_ = attribute.AsFlag(); break;
      default: break;
    }
  }
  // The text gets what is left to the right of its start: a view 200 wide with the text at 40
  // leaves 160.
  text_view.SetWidth(view().GetWidth() - text_view.GetX());
  // Attributes given later, a new colour say, must not leave the title where they put its view.
  LayOutTitle();
}

void CButton::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  LayOutTitle();
}

void CButton::LayOutTitle() {
  const std::optional<std::u16string> title = GetValueText();
  // A value without text leaves the present title alone, so one given by SetTitle stays.
  if (!title) return;
  if (icon_mode() == IconMode::kAbove) {
    LayOutTitleBelowIcon(*title);
  } else if (HasIconBeside()) {
    LayOutTitleBesideIcon(*title);
  } else {
    LayOutTitleAlone(*title);
    GrowToTitle();
  }
}

void CButton::SetTitle(std::u16string_view title) {
  if (!HasIconBeside()) {
    LayOutTitleAlone(title);
  } else if (title_view().GetAutoSize()) {
    LayOutTitleBesideIcon(title);
  }
}

CTitledButton::Appearance CButton::GetAppearance() const {
  const Look look = GetLookOrDimmed();
  // The active look shows only on a button otherwise at rest; hover, focus, greying and dimming
  // all go before it.
  if (look != Look::kNormal || !view().IsActive()) return AppearanceOf(look);
  Appearance appearance = ActiveAppearance();
  appearance.text = style().extra_color;
  return appearance;
}

void CButton::Activate() {
  // The callbacks below may remove the button, and UpdateStateStyle still needs it afterwards.
  const KeepAlive keep(&view());
  ReportPointerLeft();  // Tooltips close on it.
  if (GetOwner() && (view().IsFocusable() || activate_when_unfocusable_)) {
    Report({EventCode::kCommitted});
  }
  UpdateStateStyle();
}

void CButton::ReportPointerLeft() {
  if (report_pointer_) ReportIfClickable({EventCode::kPointerLeft, uint64_t{1}});
}

void CButton::OnClick(const PointerEvent& /*event*/) {
  // With activate_on_focus_, OnFocusIn has committed already, and a click would commit a second
  // time.
  if (IsEnabled() && !activate_on_focus_) Activate();
}

void CButton::OnPointerEntered(const PointerEvent& event) {
  CElement::OnHover(event);
  if (report_pointer_) ReportIfClickable({EventCode::kPointerEntered, uint64_t{0}});
}

void CButton::OnPointerLeft(const PointerEvent& event) {
  CElement::OnLeave(event);
  ReportPointerLeft();
}

void CButton::OnFocusIn() {
  CControl::OnFocusIn();
  if (!activate_on_focus_) {
    ReportIfClickable({EventCode::kFocusGained, uint64_t{1}});
  } else if (IsEnabled()) {
    Activate();
  }
  UpdateStateStyle();
}

void CButton::OnFocusOut() {
  CControl::OnFocusOut();
  // Otherwise a button that loses the focus under the pointer would be styled as hovered, not as
  // normal.
  ForgetPointer();
  ReportPointerLeft();
  ReportIfClickable({EventCode::kFocusLost, uint64_t{0}});
  UpdateStateStyle();
}

}  // namespace vorn::toolkit
