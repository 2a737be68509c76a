// Where a PCI function sits, and reading its configuration space through its root bridge.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/pci.h"

namespace vorn::uefi {

struct PciLocation {
  size_t segment;
  size_t bus;
  size_t device;
  size_t function;
};

Result<PciLocation> LocationOf(EFI_PCI_IO_PROTOCOL& pci);

// One byte of that function's configuration space.
Result<uint8_t> ReadConfigByte(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& bridge, uint8_t bus, uint8_t device,
                               uint8_t function, uint8_t offset);

}  // namespace vorn::uefi
