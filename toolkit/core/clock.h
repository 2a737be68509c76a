// The toolkit's time, from the processor's time-stamp counter.
#pragma once

#include <chrono>
#include <cstdint>

namespace vorn::toolkit {

// Ticks a second. The first call measures it, which takes a few milliseconds.
uint64_t ClockFrequency();

std::chrono::milliseconds TicksToMilliseconds(uint64_t ticks);
std::chrono::nanoseconds TicksToNanoseconds(uint64_t ticks);

std::chrono::milliseconds Now();

}  // namespace vorn::toolkit
