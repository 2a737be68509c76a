#include "post/text/app/date_time_controls.h"

#include "engine/forms/ifr/opcode.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "platform/base/calendar.h"
#include "platform/base/format.h"
#include "post/core/key_actions.h"
#include "post/text/app/line_controls.h"
#include "post/text/app/refresh_handlers.h"
#include "post/text/page_host.h"
#include "post/text/popup.h"
#include "resources/strings/text_setup.h"

namespace vorn::post {
namespace {

constexpr uint8_t kFocusedFieldAttribute = TextAttribute(EFI_WHITE, EFI_BLUE);
constexpr uint16_t kLastYear = 9999;
constexpr uint8_t kMonths = 12;
constexpr uint8_t kLongestMonth = 31;
constexpr uint8_t kShortestMonth = 28;
constexpr uint8_t kHours = 24;
constexpr uint8_t kMinutes = 60;
constexpr size_t kYearDigits = 4;
constexpr size_t kTwoDigits = 2;

enum DateField : size_t { kMonth, kDay, kYear };
enum TimeField : size_t { kHour, kMinute, kSecond };

// Up by one from the top gives the bottom, and down from the bottom the top.
uint16_t Wrap(uint16_t value, bool up, uint16_t bottom, uint16_t top) {
  if (up) return value >= top ? bottom : value + 1;
  return value <= bottom ? top : value - 1;
}

uint16_t ParseDecimal(std::u16string_view text) {
  uint32_t value = 0;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') value = value * 10 + (c - u'0');
  }
  return static_cast<uint16_t>(std::min<uint32_t>(value, UINT16_MAX));
}

}  // namespace

EFI_TIME DateTimeControl::Read() const {
  EFI_TIME time{};
  // A clock that cannot be read shows as zeros.
  IgnoreError(engine::GetDateTimeValue(*record_, time));
  return time;
}

EFI_STATUS DateTimeControl::Store(const EFI_TIME& time) const {
  return engine::SetDateTimeValue(*record_, time);
}

bool DateTimeControl::SetFocus(bool focus) {
  if (focus && !Focusable()) return false;
  if (focus != focused()) field_ = 0;
  return QuestionControl::SetFocus(focus);
}

std::u16string DateTimeControl::FieldText(uint16_t value, size_t digits) const {
  std::u16string text = WideSPrint(u"%d", value);
  while (text.size() < digits) text.insert(text.begin(), u'0');
  return text;
}

void DateTimeControl::CommitDateTimeField() {
  if (!entry_) return;
  EFI_TIME time = Read();
  SetField(time, field_, ParseDecimal(*entry_));
  entry_.reset();
  engine::SavePreviousValue(record_.get());
  if (IsError(ReportIfLost(Store(time)))) return;
  const engine::Opcode opcode(record_->opcode);
  const bool in_cache = (opcode.As<EFI_IFR_DATE>().Flags & EFI_QF_STORAGE) == EFI_QF_STORAGE_NORMAL;
  if (in_cache && record_->flags.Has(ControlFlag::kInteractive) && record_->handle != nullptr) {
    // A driver that refuses the change leaves the cache with the value it had, which is shown.
    IgnoreError(engine::CallControlCallback(*record_, engine::EngineAction::kChange));
  }
}

// Digits go in from the right: a two-digit field shows the last two typed, the year the last four.
void DateTimeControl::TypeDigit(char16_t digit) {
  const size_t digits = FieldDigits(field_);
  if (!entry_)
    entry_ = WideSPrint(digits == kYearDigits ? u"%04d" : u"%d", FieldValue(Read(), field_));
  std::u16string& text = *entry_;
  if (digits == kYearDigits) {
    if (text.size() < kYearDigits) text.insert(0, kYearDigits - text.size(), u'0');
    text = text.substr(text.size() - (kYearDigits - 1)) + digit;
  } else {
    text = (text.size() > 1 ? text.substr(text.size() - 1) : text) + digit;
  }
}

EFI_STATUS DateTimeControl::Tick() {
  if (entry_ || record_->refresh_interval == 0 || IsPagePopupActive()) return EFI_UNSUPPORTED;
  if (refresh_countdown_ == 0 || --refresh_countdown_ != 0) return EFI_UNSUPPORTED;
  refresh_countdown_ = record_->refresh_interval;
  // The field keeps what it showed, and the next tick tries again.
  IgnoreError(engine::ReloadControlValue(*record_));
  return EFI_SUCCESS;
}

EFI_STATUS DateTimeControl::HandleAction(const TextAction& action) {
  if (action.kind == InputKind::kTimer) return Tick();
  if (!focused() || record_->flags.Has(ControlFlag::kReadOnly)) return EFI_UNSUPPORTED;
  KeyAction code = KeyAction::kNone;
  if (action.kind == InputKind::kKey) {
    code = RunKeyActionHook(action.key);
  } else if (action.kind == InputKind::kClick && IsActivation(action, area())) {
    code = KeyAction::kEnter;
  }
  switch (code) {
    case KeyAction::kTab:
    case KeyAction::kEnter:
      CommitDateTimeField();
      field_ = (field_ + 1) % kFieldCount;
      return EFI_SUCCESS;
    case KeyAction::kShiftTab:
      CommitDateTimeField();
      field_ = (field_ + kFieldCount - 1) % kFieldCount;
      return EFI_SUCCESS;
    case KeyAction::kPlus:
    case KeyAction::kMinus:
      CommitDateTimeField();
      Step(code == KeyAction::kPlus);
      return EFI_SUCCESS;
    case KeyAction::kEscape:
      if (!entry_) return EFI_UNSUPPORTED;
      entry_.reset();
      return EFI_SUCCESS;
    case KeyAction::kDigit: TypeDigit(action.key.character); return Draw();
    default: CommitDateTimeField(); return EFI_UNSUPPORTED;
  }
}

void DateTimeControl::DrawField(size_t column, size_t field, uint16_t value, size_t digits,
                                uint8_t attribute, uint8_t focused_attribute) const {
  const bool current = focused() && field == field_;
  const std::u16string text = current && entry_ ? *entry_ : FieldText(value, digits);
  DrawStringAt(column, area().row, text, current ? focused_attribute : attribute);
}

uint16_t DateControl::FieldValue(const EFI_TIME& time, size_t field) const {
  switch (field) {
    case kMonth: return time.Month;
    case kDay: return time.Day;
    default: return time.Year;
  }
}

void DateControl::SetField(EFI_TIME& time, size_t field, uint16_t value) const {
  switch (field) {
    case kMonth: time.Month = static_cast<uint8_t>(value); return;
    case kDay: time.Day = static_cast<uint8_t>(value); return;
    default: time.Year = value; return;
  }
}

size_t DateControl::FieldDigits(size_t field) const {
  return field == kYear ? kYearDigits : kTwoDigits;
}

// A day that the month lacks is moved to one that it has; when the clock still refuses, the date
// stays as it was read.
void DateControl::Step(bool up) {
  const EFI_TIME read = Read();
  EFI_TIME time = read;
  switch (field_) {
    case kMonth: time.Month = static_cast<uint8_t>(Wrap(time.Month, up, 1, kMonths)); break;
    case kDay: time.Day = static_cast<uint8_t>(Wrap(time.Day, up, 1, kLongestMonth)); break;
    default: time.Year = Wrap(time.Year, up, 0, kLastYear); break;
  }
  EFI_STATUS status = Store(time);
  if (IsError(status) && up) {
    time.Day = 1;
    status = Store(time);
  }
  while (IsError(status) && !up && time.Day > kShortestMonth) {
    --time.Day;
    status = Store(time);
  }
  const EFI_TIME& shown = IsError(status) ? read : time;
  entry_ = FieldText(FieldValue(shown, field_), FieldDigits(field_));
}

EFI_STATUS DateControl::Draw() {
  if (TextControlsRefreshOnly()) return EFI_SUCCESS;
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  const EFI_TIME time = Read();
  DrawPrompt(look->prompt);
  const std::u16string weekday =
      engine::OwnText(strings::kSunday + GetDayOfWeek(time.Year, time.Month, time.Day));
  const size_t column = ValueColumn();
  const size_t name_cells = TextCells(weekday);
  DrawStringAt(column, area().row, u"[" + weekday + u" XX/XX/XXXX]", look->prompt);
  const uint8_t focused_field = look->greyed ? look->prompt : kFocusedFieldAttribute;
  const size_t month_column = column + name_cells + 2;
  DrawField(month_column, kMonth, time.Month, kTwoDigits, look->prompt, focused_field);
  DrawField(month_column + 3, kDay, time.Day, kTwoDigits, look->prompt, focused_field);
  DrawField(month_column + 6, kYear, time.Year, kYearDigits, look->prompt, focused_field);
  return DrawResult(*look);
}

uint16_t TimeControl::FieldValue(const EFI_TIME& time, size_t field) const {
  switch (field) {
    case kHour: return time.Hour;
    case kMinute: return time.Minute;
    default: return time.Second;
  }
}

void TimeControl::SetField(EFI_TIME& time, size_t field, uint16_t value) const {
  switch (field) {
    case kHour: time.Hour = static_cast<uint8_t>(value); return;
    case kMinute: time.Minute = static_cast<uint8_t>(value); return;
    default: time.Second = static_cast<uint8_t>(value); return;
  }
}

void TimeControl::Step(bool up) {
  EFI_TIME time = Read();
  const uint16_t top = field_ == kHour ? kHours - 1 : kMinutes - 1;
  SetField(time, field_, Wrap(FieldValue(time, field_), up, 0, top));
  if (IsError(Store(time))) time = Read();
  entry_ = FieldText(FieldValue(time, field_), kTwoDigits);
}

EFI_STATUS TimeControl::Draw() {
  const auto look = Prepare();
  if (!look) return EFI_UNSUPPORTED;
  const EFI_TIME time = Read();
  DrawPrompt(look->prompt);
  const size_t column = ValueColumn();
  DrawStringAt(column, area().row, u"[  :  :  ]", look->prompt);
  const uint8_t focused_field = look->greyed ? look->prompt : kFocusedFieldAttribute;
  DrawField(column + 1, kHour, time.Hour, kTwoDigits, look->prompt, focused_field);
  DrawField(column + 4, kMinute, time.Minute, kTwoDigits, look->prompt, focused_field);
  DrawField(column + 7, kSecond, time.Second, kTwoDigits, look->prompt, focused_field);
  return DrawResult(*look);
}

}  // namespace vorn::post
