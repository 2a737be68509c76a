/*
 * Draws a button with a title and, if wanted, an icon, and sizes them to each other.
 * ApplyAttributes stores the choices; UpdateStateStyle turns the current appearance into faces,
 * colours and an icon. The LayOut methods each set the title and then place the views for one
 * arrangement: alone, beside the icon or below it. They set the text's width before its content
 * and read its size afterwards, since the wrapped size depends on that width.
 */
#include "toolkit/controls/titled_button.h"

#include "toolkit/core/shared_state.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kDefaultTextSize = 20;
constexpr uint8_t kActiveBackgroundAlpha = 0x14;

// Of a title with an icon beside it.
constexpr int32_t kEdgeGap = 2;
constexpr int32_t kIconGap = 5;

constexpr int32_t kWrappedTitlePadding = 4;

}  // namespace

CTitledButton::CTitledButton(CView& parent)
    : CReactiveControl(parent),
      title_view_(inner_frame().AddChild()),
      icon_view_(inner_frame().AddChild()),
      text_(Create<CTextElement>(title_view_)) {
  view().SetFocusable(true);
  text_.style().font_size = ScaledY(kDefaultTextSize);
  text_.view().SetForeground(style().text.normal);
  text_.view().SetAutoSize(true);
  text_.view().SetAutoHeight(true);
}

void CTitledButton::ApplyAttributes(AttributeList attributes) {
  using enum AttributeId;
  CControl::ApplyAttributes(attributes);
  CView& text_view = text_.view();
  for (const Attribute& attribute : attributes) {
    switch (attribute.Id()) {
      case kTextAlign: text_view.SetHAlign(attribute.As<Alignment>()); break;
      case kTextVerticalAlign: text_view.SetVAlign(attribute.As<Alignment>()); break;
      case kTextX: text_view.SetX(attribute.AsInt()); break;
      case kTitleAutoSize: title_view_.SetAutoSize(attribute.AsFlag()); break;
      case kCutTitle: text_.style().ellipsis = attribute.AsFlag(); break;
      case kCutTitleInMiddle: text_.style().cut_in_middle = attribute.AsFlag(); break;
      case kIconSize: icon_view_.SetSize(attribute.AsInt(), attribute.AsInt()); break;
      case kTitleWidth:
        // Serves both as the button's width now and as the width the title is laid out in later.
        title_width_ = attribute.AsInt();
        view().SetWidth(title_width_);
        break;
      case kIconMode: icon_mode_ = attribute.As<IconMode>(); break;
      case kTitleBackground: title_background_ = attribute.AsColor(); break;
      case kHighlightedTitleBackground: highlighted_title_background_ = attribute.AsColor(); break;
      default: break;
    }
  }
  ApplyFont(text_);
  AdoptViewBackground();
  text_view.SetSize(view().GetWidth(), view().GetHeight());
}

CTitledButton::Appearance CTitledButton::AppearanceOf(Look look) const {
  return {.look = look,
          .icon = look,
          .text = style().text[look],
          .background = style().background[look]};
}

// The focused look with a faint background. A background of 0 is left alone, for with an alpha it
// would no longer count as absent.
CTitledButton::Appearance CTitledButton::ActiveAppearance() const {
  Appearance appearance = AppearanceOf(Look::kFocused);
  if (appearance.background) {
    appearance.background = graphics::WithAlpha(appearance.background, kActiveBackgroundAlpha);
  }
  return appearance;
}

void CTitledButton::UpdateStateStyle() {
  CControl::UpdateStateStyle();
  const Appearance appearance = GetAppearance();
  const bool at_rest = appearance.look == Look::kNormal;

  // The face goes on the title's view, while the background belongs to the button's own view.
  const bool has_face = style().face[appearance.look].ShowOn(title_view_);
  // At rest everything is replaced, even by nothing, so that no face or colour of an earlier look
  // is left behind.
  if (at_rest) {
    if (!has_face && title_view_.IsImageOn()) title_view_.SetImageOn(false);
    ReplaceBackground(view(), appearance.background);
    ReplaceBackground(text_.view(), title_background_);
  } else if (!has_face) {
    ApplyBackground(view(), appearance.background);
  }

  if (appearance.look == Look::kHover) ApplyBackground(text_.view(), title_background_);
  if (appearance.look == Look::kFocused || appearance.look == Look::kHoverFocused) {
    ApplyBackground(text_.view(), highlighted_title_background_);
  }
  ApplyForeground(text_.view(), appearance.text);
  if (title_view_.GetAlpha() != appearance.title_alpha)
    title_view_.SetAlpha(appearance.title_alpha);
  if (icon_mode_ != IconMode::kNone) style().icon[appearance.icon].ShowOn(icon_view_);
}

bool CTitledButton::HasIcon() const {
  // One picture for any look is enough to count as having an icon. The binding names each field of
  // the icon set, so a look added there has to be added here too.
  const auto& [normal, focused, greyed, hover, hover_focused] = style().icon;
  return normal.id || focused.id || greyed.id || hover.id || hover_focused.id;
}

void CTitledButton::LayOutTitleAlone(std::u16string_view title) {
  // A title view of fixed size just takes the text, and the button keeps its width.
  if (!title_view_.GetAutoSize()) return text_.SetText(title);
  text_.view().SetWidth(title_width_);
  text_.SetText(title);
  title_view_.SetWidth(text_.view().GetWidth());
  view().SetWidth(text_.view().GetWidth());
}

// Makes the button higher when a wrapped title does not fit, and never lower. A button 30 high
// with a text of 48 becomes 52, with the padding of 4. A title that sizes itself, or a button of
// fixed height, is left as it is.
void CTitledButton::GrowToTitle() {
  const int32_t text_height = text_.view().GetHeight();
  if (title_view_.GetAutoSize() || !view().GetAutoHeight() || text_height <= view().GetHeight()) {
    return;
  }
  title_view_.SetHeight(text_height + kWrappedTitlePadding);
  view().SetHeight(text_height + kWrappedTitlePadding);
}

void CTitledButton::LayOutTitleBesideIcon(std::u16string_view title) {
  CView& text_view = text_.view();
  const int32_t icon_width = icon_view_.GetWidth();
  const bool follows_title = title_view_.GetAutoSize();
  if (follows_title) {
    text_view.SetWidth(title_width_);
  } else {
    // The title gets what the icon leaves: in a button 200 wide with an icon of 24, that is 171.
    title_view_.SetWidth(view().GetWidth() - icon_width - kIconGap);
    text_view.SetWidth(title_view_.GetWidth());
  }
  text_.SetText(title);
  // Without a picture there is nothing to stand beside, so the button takes the text's width.
  if (!HasIcon()) return view().SetWidth(text_view.GetWidth());

  // An icon of 24 and a text of 80 make the button 113 wide: 24 + 80 + 5 + 2 * 2.
  if (follows_title) view().SetWidth(icon_width + text_view.GetWidth() + kIconGap + 2 * kEdgeGap);
  // Set after the button's width, because OnWidthChanged stretches the title's view to the inner
  // frame.
  title_view_.SetWidth(text_view.GetWidth());
  const bool icon_first = icon_mode_ == IconMode::kLeft;
  CView& first = icon_first ? icon_view_ : title_view_;
  CView& second = icon_first ? title_view_ : icon_view_;
  first.SetX(kEdgeGap);
  second.SetX(first.GetWidth() + kIconGap);

  const int32_t height = view().GetHeight();
  text_view.SetY(height / 2 - text_view.GetHeight() / 2);
  // An icon as high as the button or higher keeps its y, which would otherwise become 0 or
  // negative.
  if (icon_view_.GetHeight() < height) icon_view_.SetY(height / 2 - icon_view_.GetHeight() / 2);
}

void CTitledButton::LayOutTitleBelowIcon(std::u16string_view title) {
  CView& text_view = text_.view();
  text_view.SetWidth(title_width_);
  text_.SetText(title);
  if (!HasIcon()) return;
  // The button takes the heights of icon and text together. This comes before the title view is
  // sized below, since the size handlers set that view to the inner frame's size.
  view().SetSize(title_width_, icon_view_.GetHeight() + text_view.GetHeight());
  // Centred on the title width: at 100, an icon 32 wide starts at 34. The text is centred the same
  // way inside the title's view.
  icon_view_.SetPosition({title_width_ / 2 - icon_view_.GetWidth() / 2, 0});
  title_view_.SetPosition({0, icon_view_.GetHeight()});
  title_view_.SetSize(title_width_, text_view.GetHeight());
  text_view.SetPosition({title_width_ / 2 - text_view.GetWidth() / 2, 0});
}

void CTitledButton::OnWidthChanged() {
  CControl::OnWidthChanged();
  title_view_.SetWidth(inner_frame().GetWidth());
}

void CTitledButton::OnHeightChanged() {
  CControl::OnHeightChanged();
  title_view_.SetHeight(inner_frame().GetHeight());
}

}  // namespace vorn::toolkit
