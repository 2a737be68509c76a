// Which processor the board carries, as far as its storage wiring and slots depend on it.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/device_path.h"
#include "utilities/pci_window.h"

namespace vorn::utilities {

struct ProcessorWiring {
  uint32_t signature;  // EAX of the extended features, masked.
  uint32_t package_type;
  PciFunction sata_root;          // The processor's own SATA, or the bridge in front of it.
  PciFunction chipset_root_port;  // The processor's port that the chipset hangs on.
};

// EFI_NOT_FOUND on a processor that the board was not wired for.
Result<ProcessorWiring> FindProcessorWiring();

struct ChipsetRootPort {
  uint64_t signature;
  uint64_t package_type;
  PciFunction port;
};

Result<ChipsetRootPort> FindChipsetRootPort();

inline constexpr uint8_t kUnknownCpuGeneration = 255;
// 1 to 4 for the generations the board knows.
uint8_t GetCpuGeneration();
bool IsCpuFamily17Model08();

// A storage controller on an add-on card rather than one of the chipset's own.
bool IsForeignStorageController(const uefi::DevicePath& path);

}  // namespace vorn::utilities
