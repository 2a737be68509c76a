#include "toolkit/editors/calendar.h"

#include "platform/base/calendar.h"
#include "platform/uefi/services.h"
#include "resources/strings/text_setup.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/ports.h"

namespace vorn::toolkit {
namespace {

constexpr std::array<std::u16string_view, 7> kWeekdays = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr std::array<EFI_STRING_ID, 7> kWeekdayTexts = {
    strings::kSunday,   strings::kMonday, strings::kTuesday, strings::kWednesday,
    strings::kThursday, strings::kFriday, strings::kSaturday};
constexpr std::u16string_view kDateBeforeFirstTick = u"20130101";

// For a 1024x768 screen. The date lies over the weekday, and the time beside both.
constexpr int32_t kSmallText = 12;
constexpr int32_t kSmallWidth = 70;
constexpr int32_t kSmallHeight = 15;
constexpr int32_t kDateDrop = 4;
constexpr int32_t kLargeText = 32;
constexpr int32_t kLargeWidth = 82;
constexpr int32_t kLargeHeight = 36;
constexpr int32_t kTimeLift = 2;
constexpr int32_t kButtonSize = 18;

}  // namespace

CCalendar::CCalendar(CView& parent)
    : CReactiveControl(parent),
      date_(inner_frame(), VerticalAlign::kMiddle, kSmallText),
      time_(inner_frame(), VerticalAlign::kMiddle, kLargeText),
      weekday_(inner_frame(), VerticalAlign::kMiddle, kSmallText),
      button_(Create<CButton>(inner_frame())),
      timer_(CTimerManager::GetInstance().AddCallbackTimer(view(), TimerTicks(1),
                                                           [this] { ReadClock(); })) {
  SetFocusable(true);
  for (const TextLine* line : {&date_, &time_, &weekday_}) {
    line->view().SetForeground(graphics::kWhite);
  }
  button_.view().SetSize(ScaledX(kButtonSize), ScaledY(kButtonSize));
  button_.view().SetX(ScaledX(kSmallWidth + kLargeWidth));
  button_.SetOwner(this);
  button_.SetCallback([this](ControlOwner*, ControlEvent& event) {
    if (event.code == EventCode::kCommitted) Activate();
  });
}

void CCalendar::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) TakeButtonImage(attribute.Id());
  for (const TextLine* line : {&date_, &time_, &weekday_}) {
    line->element().style().font_key = style().font;
  }
  PlaceLines();
  ReadClock();
  date_.Show(kDateBeforeFirstTick);
}

void CCalendar::TakeButtonImage(AttributeId id) {
  using enum AttributeId;
  const ByLook<ControlImageRef>& icon = style().icon;
  if (id == kIconSet || id == kIconImage) icon.normal.ShowOn(button_.view());
  if (id == kFocusedIconSet || id == kFocusedIconImage) icon.focused.ShowOn(button_.view());
  if (id == kGreyedIconSet || id == kGreyedIconImage) icon.hover.ShowOn(button_.view());
}

void CCalendar::PlaceLines() {
  const auto place = [](TextLine& line, int32_t width, int32_t height, Position middle_left) {
    line.Place(ScaledX(width), ScaledY(height));
    line.view().SetPosition({middle_left.x, middle_left.y - ScaledY(height) / 2});
  };
  const int32_t height = view().GetHeight();
  place(date_, kSmallWidth, kSmallHeight, {0, height / 4 + ScaledY(kDateDrop)});
  place(weekday_, kSmallWidth, kSmallHeight, {0, height / 4 + height / 2});
  place(time_, kLargeWidth, kLargeHeight, {ScaledX(kSmallWidth), height / 2 - ScaledY(kTimeLift)});
}

void CCalendar::ReadClock() {
  const auto now = uefi::GetTime();
  if (!now) return;
  date_.Show(ValueToText(*now, ValueKind::kDate).value_or(u""));
  time_.Show(TimeToText(*now, ValueKind::kHourMinute).value_or(u""));
  const size_t day = GetDayOfWeek(now->Year, now->Month, now->Day);
  const std::u16string name = Port<EnginePort>().OwnText(kWeekdayTexts[day]);
  weekday_.Show(name.empty() ? kWeekdays[day] : name);
}

void CCalendar::SetState(ControlState state) {
  CReactiveControl::SetState(state);
  button_.SetState(state);
  button_.view().SetFocusEnabled(false);  // The arrow keys must not look for it.
}

void CCalendar::UpdateStateStyle() {
  CControl::UpdateStateStyle();
  Look look = IsFocused() ? Look::kFocused : Look::kNormal;
  if (IsPointerOver()) look = Look::kHover;
  if (!IsEnabled() && style().text.greyed) look = Look::kGreyed;
  for (const TextLine* line : {&date_, &time_, &weekday_}) {
    ApplyForeground(line->view(), style().text[look]);
  }
}

void CCalendar::Activate() { ReportIfClickable({EventCode::kCommitted}); }

void CCalendar::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled()) Activate();
}

void CCalendar::OnPointerEntered(const PointerEvent& event) { CElement::OnHover(event); }

void CCalendar::OnPointerLeft(const PointerEvent& event) { CElement::OnLeave(event); }

}  // namespace vorn::toolkit
