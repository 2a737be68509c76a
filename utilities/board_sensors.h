// The board's live readings by a fixed index, whatever driver supplies each.
#pragma once

#include <cstdint>

namespace vorn::utilities {

enum class BoardSensor : uint8_t {
  kProcessorClock = 0,        // MHz
  kReferenceClock = 1,        // 0.1 MHz
  kProcessorRatio = 2,        // Thousandths.
  kCoreVoltage = 3,           // mV
  kProcessorTemperature = 4,  // Degrees C.
  kBoardTemperature = 5,
  kMemoryClock = 7,    // MHz
  kMemoryVoltage = 8,  // mV
  kMemorySize = 10,    // MB
  kRail12V = 11,       // mV
  kRail5V = 12,
  kRail3V3 = 13,
  kFirstFan = 14,  // RPM, up to kLastFan.
  kLastFan = 21,
};

inline constexpr BoardSensor FanSensor(unsigned fan) {
  return BoardSensor(static_cast<unsigned>(BoardSensor::kFirstFan) + fan);
}

// 0 for a sensor that the board lacks, or a reading whose driver is not there. Each reading looks
// for its driver anew, since drivers come and go.
uint64_t ReadBoardSensor(BoardSensor sensor);

}  // namespace vorn::utilities
