// What tells the date editor and the time editor apart: their fields.
#include <algorithm>

#include "platform/base/calendar.h"
#include "toolkit/editors/date_time_editor.h"

namespace vorn::toolkit {
namespace {

enum DateField : uint8_t { kDay, kMonth, kYear };
enum TimeField : uint8_t { kHour, kMinute, kSecond };

constexpr uint32_t kFirstYear = 1990;
constexpr uint32_t kLastYear = 2100;

}  // namespace

CDateEditor::CDateEditor(CView& parent) : CDateTimeEditor(parent, graphics::kWhite) {}

CDateEditor::FieldValues CDateEditor::ReadFields(const EFI_TIME& time) const {
  return {time.Day, time.Month, time.Year};
}

void CDateEditor::WriteFields(const FieldValues& values, EFI_TIME& time) const {
  time.Day = static_cast<uint8_t>(values[kDay]);
  time.Month = static_cast<uint8_t>(values[kMonth]);
  time.Year = static_cast<uint16_t>(values[kYear]);
}

CDateEditor::FieldRule CDateEditor::RuleOf(size_t field, const FieldValues& values) const {
  switch (field) {
    case kDay: return {1, DaysInMonth(values[kYear], values[kMonth]), u" %02d "};
    case kMonth: return {1, 12, u" %02d "};
    default: return {kFirstYear, kLastYear, u"%04d"};
  }
}

void CDateEditor::Reconcile(FieldValues& values) const {
  values[kDay] = std::min(values[kDay], RuleOf(kDay, values).highest);
}

CTimeEditor::CTimeEditor(CView& parent) : CDateTimeEditor(parent, ControlStyle().text.normal) {}

CTimeEditor::FieldValues CTimeEditor::ReadFields(const EFI_TIME& time) const {
  return {time.Hour, time.Minute, time.Second};
}

void CTimeEditor::WriteFields(const FieldValues& values, EFI_TIME& time) const {
  time.Hour = static_cast<uint8_t>(values[kHour]);
  time.Minute = static_cast<uint8_t>(values[kMinute]);
  time.Second = static_cast<uint8_t>(values[kSecond]);
}

CTimeEditor::FieldRule CTimeEditor::RuleOf(size_t field, const FieldValues& /*values*/) const {
  switch (field) {
    case kHour: return {0, 23, u" %02d "};
    case kMinute: return {0, 59, u" %02d "};
    default: return {0, 59, u"%02d"};
  }
}

}  // namespace vorn::toolkit
