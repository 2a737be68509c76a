// The board's hardware-monitor status, which says how the memory controller is reached.
#pragma once

#include "platform/base/result.h"

namespace vorn::post {

struct HwmStatus {
  uint8_t controller_kind;  // The low nibble.
  bool flag;                // Bit 7.
};

// The lookup's failure when the board has no monitor chip.
Result<HwmStatus> ReadHwmStatusByte();

}  // namespace vorn::post
