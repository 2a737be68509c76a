#include "toolkit/core/clock.h"

#include <algorithm>
#include <bit>

#include "platform/base/global.h"
#include "platform/hardware/registers.h"
#include "platform/uefi/services.h"

namespace vorn::toolkit {
namespace {

struct Clock {
  // An interrupt can only lengthen a stall, and would slow every timer for good: the shortest of
  // a few counts.
  Clock() {
    constexpr int kMeasurements = 3;
    constexpr std::chrono::milliseconds kSpan{1};
    uint64_t ticks = UINT64_MAX;
    for (int measurement = 0; measurement < kMeasurements; ++measurement) {
      const uint64_t before = hardware::ReadTimeStampCounter();
      uefi::Stall(kSpan);
      ticks = std::min(ticks, hardware::ReadTimeStampCounter() - before);
    }
    frequency = std::max<uint64_t>(ticks, 1) * (std::chrono::seconds(1) / kSpan);
  }

  uint64_t frequency;
};

template <typename Duration>
Duration FromTicks(uint64_t ticks) {
  constexpr uint64_t kPerSecond = Duration::period::den;
  constexpr int kSafeBits = 34;  // So many can be multiplied by a billion.
  const uint64_t frequency = ClockFrequency();
  const uint64_t rest = ticks % frequency;
  const int shift = std::max(static_cast<int>(std::bit_width(rest)) - kSafeBits, 0);
  return Duration(ticks / frequency * kPerSecond +
                  (rest >> shift) * kPerSecond / (frequency >> shift));
}

}  // namespace

uint64_t ClockFrequency() { return Global<Clock>().frequency; }

std::chrono::milliseconds TicksToMilliseconds(uint64_t ticks) {
  return FromTicks<std::chrono::milliseconds>(ticks);
}

std::chrono::nanoseconds TicksToNanoseconds(uint64_t ticks) {
  return FromTicks<std::chrono::nanoseconds>(ticks);
}

std::chrono::milliseconds Now() {
  ClockFrequency();  // Measuring takes time, so it comes first.
  return TicksToMilliseconds(hardware::ReadTimeStampCounter());
}

}  // namespace vorn::toolkit
