// The battery-backed clock and its alarm. It follows virtual time.
#pragma once

#include <chrono>

#include "platform/uefi/abi/tables.h"

namespace vorn::test {

class RealTimeClock {
 public:
  static void Serve(EFI_RUNTIME_SERVICES& services);

  EFI_TIME Now() const;
  // Refuses a time that does not exist, and years outside 1998 to 2099.
  EFI_STATUS Set(const EFI_TIME& time);
  void PowerOff();

  EFI_TIME wakeup_time{.Year = 2024, .Month = 1, .Day = 1};
  bool wakeup_enabled = false;
  // What SetTime answers instead of setting the clock, unless it is success.
  EFI_STATUS set_failure = EFI_SUCCESS;

 private:
  std::chrono::sys_time<std::chrono::nanoseconds> at_power_on_ =
      std::chrono::sys_days(std::chrono::year(2024) / 2 / 28) + std::chrono::hours(12);
};

}  // namespace vorn::test
