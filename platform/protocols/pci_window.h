// Where the board puts PCI express configuration space: 4 KiB for each function.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn {

inline constexpr uint64_t kPciWindowBase = 0xF8000000;
inline constexpr uint64_t kPciWindowSize = uint64_t{256} << 20;

constexpr uint64_t PciWindowOffset(uint8_t bus, uint8_t device, uint8_t function) {
  constexpr unsigned kBusShift = 20;
  constexpr unsigned kDeviceShift = 15;
  constexpr unsigned kFunctionShift = 12;
  return uint64_t{bus} << kBusShift | uint64_t{device} << kDeviceShift |
         uint64_t{function} << kFunctionShift;
}

}  // namespace vorn
