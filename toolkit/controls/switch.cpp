/*
 * Shows one of two positions as a picture on a track with a text on each half, and asks its owner
 * to change it. Activate reports the position that is not in force, and on_ changes only when
 * SetValue brings a value. UpdateStateStyle then picks the picture from on_ and the current look,
 * and dims the text of the other half. The texts are made once and laid out again whenever the
 * size changes.
 */
#include "toolkit/controls/switch.h"

#include "resources/theme/palette.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

using enum AttributeId;

constexpr int32_t kDefaultTextSize = 14;
constexpr graphics::Color kDefaultTextColor = theme::kPlainHighlight;
constexpr uint8_t kOtherHalfAlpha = 150;  // The text of the position that is not in force.

// The rows follow the order of the looks: normal, focused, greyed, hover, hover focused. A row out
// of place would load its picture for another look. kOffIds keeps the same order.
constexpr ByLook<ImageAttributeIds> kOnIds = {
    {kOnSet, kOnImage, kOnFile},
    {kFocusedOnSet, kFocusedOnImage, kFocusedOnFile},
    {kGreyedOnSet, kGreyedOnImage, kGreyedOnFile},
    {kHoverOnSet, kHoverOnImage, kHoverOnFile},
    {kHoverFocusedOnSet, kHoverFocusedOnImage, kHoverFocusedOnFile},
};

constexpr ByLook<ImageAttributeIds> kOffIds = {
    {kOffSet, kOffImage, kOffFile},
    {kFocusedOffSet, kFocusedOffImage, kFocusedOffFile},
    {kGreyedOffSet, kGreyedOffImage, kGreyedOffFile},
    {kHoverOffSet, kHoverOffImage, kHoverOffFile},
    {kHoverFocusedOffSet, kHoverFocusedOffImage, kHoverFocusedOffFile},
};

CTextElement& CreateText(CView& track) {
  CTextElement& text = Create<CTextElement>(track);
  text.style().font_size = ScaledY(kDefaultTextSize);
  text.view().SetForeground(kDefaultTextColor);
  text.view().SetAutoSize(true);
  return text;
}

}  // namespace

CSwitch::CSwitch(CView& parent)
    : CReactiveControl(parent),
      track_(inner_frame().AddChild()),
      on_text_(CreateText(track_)),
      off_text_(CreateText(track_)) {}

void CSwitch::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    if (attribute.Id() == kSwitchTexts) texts_ = attribute.As<SwitchTexts>();
    for (const Look look : kAllLooks) {
      on_images_[look].Take(attribute, kOnIds[look]);
      off_images_[look].Take(attribute, kOffIds[look]);
    }
  }
  const bool has_texts = texts_ != SwitchTexts::kNone;
  on_text_.view().SetVisible(has_texts);
  off_text_.view().SetVisible(has_texts);
  if (!has_texts) return;
  MakeTexts(u"On", u"Off");
  UpdateStateStyle();
}

void CSwitch::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  // Without a value the switch keeps its last position.
  if (HasValue(GetValue())) on_ = static_cast<uint8_t>(NumberOf(GetValue())) != 0;
  if (texts_ != SwitchTexts::kNone) MakeTexts(u"ON", u"OFF");
  UpdateStateStyle();
}

void CSwitch::MakeTexts(std::u16string_view on, std::u16string_view off) {
  // The first call decides the texts and later ones do nothing. They read "On" and "Off" if
  // ApplyAttributes comes first, "ON" and "OFF" if SetValue does.
  if (std::exchange(texts_made_, true)) return;
  on_text_.SetText(texts_ == SwitchTexts::kOnOff ? on : u"PWM");
  off_text_.SetText(texts_ == SwitchTexts::kOnOff ? off : u"DC");
  LayOutTexts();
}

void CSwitch::UpdateStateStyle() {
  const Look look = GetLookOrDimmed();
  // A look that lacks a picture for either position falls back on the plain pair, so that the
  // position shown is always the true one.
  const bool has_pair = on_images_[look].IsGiven() && off_images_[look].IsGiven();
  (on_ ? on_images_ : off_images_)[has_pair ? look : Look::kNormal].ShowOn(track_);

  for (CTextElement* text : {&on_text_, &off_text_}) {
    ApplyForeground(text->view(), style().text[look]);
    // The comparison is true for the text of the position in force: when on_ is true, the "on"
    // text is opaque and the other gets 150; when it is false, the other way round.
    const uint8_t alpha = (text == &on_text_) == on_ ? graphics::kOpaqueAlpha : kOtherHalfAlpha;
    if (text->view().GetAlpha() != alpha) text->view().SetAlpha(alpha);
  }
}

void CSwitch::Activate() {
  // Sends the opposite of on_ and leaves on_ alone, so a refused request needs nothing undone.
  if (view().IsFocusable()) Report({EventCode::kCommitted, uint64_t{!on_}});
}

bool CSwitch::OnKey(KeyAction action) {
  // Plus and minus are passed on as Enter, so they get the same check for a greyed control.
  const bool steps = action == KeyAction::kPlus || action == KeyAction::kMinus;
  return ActivateOnEnter(steps ? KeyAction::kEnter : action);
}

void CSwitch::OnClick(const PointerEvent& event) {
  const int32_t middle = view().GetWidth() / 2;
  // Only a click on the half not in force counts. In a switch 100 wide that is on, x has to be
  // above 50; when it is off, below 50. The exact middle does nothing.
  if (IsEnabled() && (on_ ? event.x > middle : event.x < middle)) Activate();
}

void CSwitch::OnPointerEntered(const PointerEvent& /*event*/) {
  ReportIfClickable({EventCode::kPointerEntered, uint64_t{0}});
}

void CSwitch::OnPointerLeft(const PointerEvent& /*event*/) {
  ReportIfClickable({EventCode::kPointerLeft, uint64_t{1}});
}

void CSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  track_.SetWidth(inner_frame().GetWidth());
  LayOutTexts();
}

void CSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  track_.SetHeight(inner_frame().GetHeight());
  LayOutTexts();
}

void CSwitch::LayOutTexts() {
  const auto center = [this](CTextElement& text, int32_t x) {
    text.Refresh();  // It was measured for the track as that was then.
    CView& box = text.view();
    box.SetPosition({x - box.GetWidth() / 2, track_.GetHeight() / 2 - box.GetHeight() / 2});
  };
  // The halves have their centres at a quarter and three quarters of the track. In a track 200
  // wide these are 50 and 150, so a text 30 wide on the left half starts at 35.
  center(on_text_, track_.GetWidth() / 4);
  center(off_text_, 3 * track_.GetWidth() / 4);
}

}  // namespace vorn::toolkit
