/*
 * Keeps the wall clock as the time at power-on and adds the virtual time that has passed since.
 * Setting the clock moves that starting point, and no ticking state is kept. The alarm is stored
 * and reported here, but nothing in this code makes it go off.
 */
#include "tests/firmware/real_time_clock.h"

#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

using namespace std::chrono;

RealTimeClock& Self() { return Firmware::Current().real_time_clock(); }

Duration SincePowerOn() { return Firmware::Current().events().now(); }

Result<sys_seconds> Checked(const EFI_TIME& time) {
  const year_month_day date = year(time.Year) / time.Month / time.Day;
  // The date is checked against the calendar, so 29 February passes for 2024 and fails for 2023.
  // Second 60 is refused.
  if (!date.ok() || date.year() < 1998y || date.year() > 2099y || time.Hour > 23 ||
      time.Minute > 59 || time.Second > 59) {
    return EFI_INVALID_PARAMETER;
  }
  return sys_days(date) + hours(time.Hour) + minutes(time.Minute) + seconds(time.Second);
}

}  // namespace

void RealTimeClock::Serve(EFI_RUNTIME_SERVICES& services) {
  services.GetTime = [](EFI_TIME* time, void*) {
    *time = Self().Now();
    return EFI_SUCCESS;
  };
  services.SetTime = [](const EFI_TIME* time) { return Self().Set(*time); };
  services.GetWakeupTime = [](BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) {
    *enabled = Self().wakeup_enabled;
    *pending = false;
    *time = Self().wakeup_time;
    return EFI_SUCCESS;
  };
  services.SetWakeupTime = [](BOOLEAN enable, const EFI_TIME* time) {
    if (enable) {
      // A refused time leaves the alarm as it was, both its time and its enabled flag. When
      // disabling, `time` is not read.
      TRY(Checked(*time));
      Self().wakeup_time = *time;
    }
    Self().wakeup_enabled = enable;
    return EFI_SUCCESS;
  };
}

EFI_TIME RealTimeClock::Now() const {
  // Fractions of a second are dropped: 90.7 s after a power-on at 12:00:00 the clock reads
  // 12:01:30.
  const auto now = floor<seconds>(at_power_on_ + SincePowerOn());
  const year_month_day date(floor<days>(now));
  const hh_mm_ss time(now - floor<days>(now));
  return {.Year = static_cast<uint16_t>(static_cast<int>(date.year())),
          .Month = static_cast<uint8_t>(static_cast<unsigned>(date.month())),
          .Day = static_cast<uint8_t>(static_cast<unsigned>(date.day())),
          .Hour = static_cast<uint8_t>(time.hours().count()),
          .Minute = static_cast<uint8_t>(time.minutes().count()),
          .Second = static_cast<uint8_t>(time.seconds().count()),
          .TimeZone = EFI_UNSPECIFIED_TIMEZONE};
}

EFI_STATUS RealTimeClock::Set(const EFI_TIME& time) {
  if (IsError(set_failure)) return set_failure;
  // Subtracting the elapsed time cancels what Now adds. Setting 10:00:00 at 30 s after power-on
  // stores 09:59:30, which reads back as 10:00:00.
  at_power_on_ = TRY(Checked(time)) - SincePowerOn();
  return EFI_SUCCESS;
}

// Folds the elapsed time into the starting point, so the clock carries on if virtual time begins
// again at zero. It must run while the old count still stands, and once only, or the time is
// counted twice.
void RealTimeClock::PowerOff() { at_power_on_ += SincePowerOn(); }

}  // namespace vorn::test
