/*
 * Shows the control's value as text and fits text and label to each other. ApplyAttributes copies
 * the view's auto-size flags to the text's view, and these decide the direction for each
 * dimension: with the flag set, FollowText sizes the label after its text, and without it the
 * OnWidthChanged and OnHeightChanged handlers size the text after the label. SetValue sets the
 * text first and then calls FollowText, which measures it.
 */
#include "toolkit/controls/label.h"

#include "toolkit/core/shared_state.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kDefaultTextSize = 20;
constexpr int32_t kDefaultTextWidth = 300;

}  // namespace

CLabel::CLabel(CView& parent)
    : CReactiveControl(parent), text_(Create<CTextElement>(inner_frame())) {
  text_.style().font_size = ScaledY(kDefaultTextSize);
  text_.style().vertical_align = VerticalAlign::kTop;
  text_.view().SetAutoHeight(true);
  text_.view().SetWidth(kDefaultTextWidth);
  text_.view().SetForeground(style().text.normal);
}

CView* CLabel::GetContentView() { return &text_.view(); }

void CLabel::ApplyAttributes(AttributeList attributes) {
  using enum AttributeId;
  CControl::ApplyAttributes(attributes);
  CView& text_view = text_.view();
  for (const Attribute& attribute : attributes) {
    switch (attribute.Id()) {
      case kTextAlign: text_.style().horizontal_align = attribute.As<HorizontalAlign>(); break;
      case kTextVerticalAlign: text_.style().vertical_align = attribute.As<VerticalAlign>(); break;
      case kTextRightInset: text_.style().right_inset = attribute.AsInt(); break;
      case kFixedHeight: fixed_height_ = attribute.AsInt(); break;
      default: break;
    }
  }
  ApplyFont(text_);
  ApplyBackground(text_view, style().background.normal);
  AdoptViewBackground();
  text_view.SetAutoHeight(view().GetAutoHeight());
  text_view.SetAutoWidth(view().GetAutoWidth());
  // A label that does not follow its text takes its present height as the fixed one, over any
  // kFixedHeight read above.
  if (!text_view.GetAutoHeight()) fixed_height_ = view().GetHeight();
}

void CLabel::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  if (HasValue(GetValue())) {
    const std::u16string text = GetValueText().value_or(u"");
    has_text_ = !text.empty();
    if (has_text_) {
      if (fixed_height_ != 0 && !text_.view().GetAutoHeight()) {
        text_.view().SetHeight(fixed_height_);
        view().SetHeight(fixed_height_);
      }
      text_.SetText(text);
    }
  }
  FollowText();
}

void CLabel::FollowText() {
  CView& text_view = text_.view();
  if (text_view.GetAutoHeight()) {
    // A text 24 high with a vertical inset of 3 needs 30, but a fixed height of 40 wins and the
    // label becomes 40. A taller text still makes it grow.
    const int32_t height = std::max(text_view.GetHeight() + 2 * inset().y, fixed_height_);
    view().SetHeight(has_text_ ? height : 0);
    // The text's view is no higher than its lines, so it cannot centre them itself.
    const bool centered = has_text_ && text_.style().vertical_align == VerticalAlign::kMiddle;
    // Uses the inner frame's height, so it has to come after the label's own resize.
    if (centered) text_view.SetY((inner_frame().GetHeight() - text_view.GetHeight()) / 2);
  }
  if (text_view.GetAutoWidth()) {
    view().SetWidth(has_text_ ? text_view.GetWidth() + 2 * inset().x : 0);
  }
}

void CLabel::UpdateStateStyle() {
  const Look look = GetLook();
  ApplyForeground(text_.view(), style().text[look]);
  const graphics::Color background = style().background[look];
  // A look without a colour keeps the present background. The normal look is applied even without
  // one, or the background of an earlier look would stay.
  if (background || look == Look::kNormal) ReplaceBackground(view(), background);
}

void CLabel::OnClick(const PointerEvent& /*event*/) {
  if (!IsEnabled()) return;
  UpdateStateStyle();
  Report({EventCode::kLabelClicked});
}

void CLabel::OnWidthChanged() {
  CControl::OnWidthChanged();
  if (!text_.view().GetAutoWidth()) text_.view().SetWidth(inner_frame().GetWidth());
}

void CLabel::OnHeightChanged() {
  CControl::OnHeightChanged();
  if (!text_.view().GetAutoHeight()) text_.view().SetHeight(inner_frame().GetHeight());
}

}  // namespace vorn::toolkit
