#include "platform/uefi/pci.h"

namespace vorn::uefi {

Result<PciLocation> LocationOf(EFI_PCI_IO_PROTOCOL& pci) {
  PciLocation location{};
  TRY(pci.GetLocation(&pci, &location.segment, &location.bus, &location.device,
                      &location.function));
  return location;
}

Result<uint8_t> ReadConfigByte(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& bridge, uint8_t bus, uint8_t device,
                               uint8_t function, uint8_t offset) {
  uint8_t value = 0;
  const uint64_t address = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL::Address(bus, device, function, offset);
  TRY(bridge.Pci.Read(&bridge, EfiPciIoWidthUint8, address, 1, &value));
  return value;
}

}  // namespace vorn::uefi
