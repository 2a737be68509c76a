// The Gregorian calendar.
#pragma once

#include <cstdint>

namespace vorn {

constexpr bool IsLeapYear(uint32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// January is 1. A month that does not exist has 31 days.
constexpr uint8_t DaysInMonth(uint32_t year, uint32_t month) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// Sunday is 0. Any date gives a number from 0 to 6.
constexpr uint8_t GetDayOfWeek(uint16_t year, uint8_t month, uint8_t day) {
  // The weekdays repeat after 400 years, and the year 1 began on a Monday.
  const uint32_t whole_years = (year + 399U) % 400;
  uint32_t days = whole_years * 365 + whole_years / 4 - whole_years / 100 + day;
  for (uint32_t earlier = 1; earlier < month; ++earlier) days += DaysInMonth(year, earlier);
  return static_cast<uint8_t>(days % 7);
}

}  // namespace vorn
