// What the clock dialog's fields are held to before the clock is set.
#include "frontend/menu/control_events.h"

#include <gtest/gtest.h>

namespace vorn::frontend {
namespace {

struct Limit {
  const char* name;
  EFI_TIME edited;
  EFI_TIME kept;
};

constexpr EFI_TIME Time(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 12,
                        uint8_t minute = 30, uint8_t second = 15) {
  return {
      .Year = year, .Month = month, .Day = day, .Hour = hour, .Minute = minute, .Second = second};
}

TEST(LimitEditedTime, KeepsWhatTheClockCanHoldAndCutsTheRest) {
  const Limit limits[] = {
      {"as it is", Time(2024, 6, 15), Time(2024, 6, 15)},
      {"year after the last", Time(2100, 6, 15), Time(2097, 6, 15)},
      {"year before the first", Time(1990, 6, 15), Time(1998, 6, 15)},
      {"day 31, then February", Time(2023, 2, 31), Time(2023, 2, 28)},
      {"day 31, then February of a leap year", Time(2024, 2, 31), Time(2024, 2, 29)},
      {"29 February, then a common year", Time(2025, 2, 29), Time(2025, 2, 28)},
      {"29 February, then a year past the last", Time(2100, 2, 29), Time(2097, 2, 28)},
      {"month 13 and day 0", Time(2024, 13, 0), Time(2024, 12, 1)},
      {"month 0", Time(2024, 0, 31), Time(2024, 1, 31)},
      {"hour 24, minute and second 60", Time(2024, 6, 15, 24, 60, 60), Time(2024, 6, 15, 0, 0, 0)},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.name);
    EFI_TIME time = limit.edited;
    LimitEditedTime(time);
    EXPECT_EQ(time.Year, limit.kept.Year);
    EXPECT_EQ(time.Month, limit.kept.Month);
    EXPECT_EQ(time.Day, limit.kept.Day);
    EXPECT_EQ(time.Hour, limit.kept.Hour);
    EXPECT_EQ(time.Minute, limit.kept.Minute);
    EXPECT_EQ(time.Second, limit.kept.Second);
  }
}

}  // namespace
}  // namespace vorn::frontend
