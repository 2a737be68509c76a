// What the memory controller and the voltage drivers say beside the tuning questions: the timing
// or voltage that the machine runs with now.
#pragma once

#include <string>

namespace vorn::utilities {

enum class ReadoutKind : uint8_t { kMemory = 1, kVoltage = 0xFF };

enum class ReadoutType : uint8_t {
  kChannelA = 0,
  kChannelB = 1,
  kEmpty2 = 2,
  kEmpty3 = 3,
  kZero = 4,
  kVoltage = 0xFF,
};

enum class MemoryChannel : uint8_t { kA, kB };

// Also notes which channels have memory, which the texts rely on: a page is laid out before its
// readouts are refreshed.
bool IsBoardMonitorItem(uint16_t item, ReadoutKind* kind);
void GetBoardMonitorItemText(uint16_t item, ReadoutType type, std::u16string& text);

}  // namespace vorn::utilities
