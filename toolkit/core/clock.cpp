#include "toolkit/core/clock.h"

#include <algorithm>
#include <bit>

#include "platform/base/global.h"
#include "platform/hardware/registers.h"
#include "platform/uefi/services.h"

namespace vorn::toolkit {
namespace {

struct Clock {
  Clock() {
    constexpr std::chrono::milliseconds kSpan{1};
    hardware::ReadTimeStampCounter();  // The first read is slow, and must not count.
    const uint64_t before = hardware::ReadTimeStampCounter();
    uefi::Stall(kSpan);
    const uint64_t ticks = std::max<uint64_t>(hardware::ReadTimeStampCounter() - before, 1);
    frequency = ticks * (std::chrono::seconds(1) / kSpan);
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
