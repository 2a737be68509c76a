// The board's PCI express configuration window, read and written a 32-bit word at a time.
#pragma once

#include "platform/protocols/pci_window.h"

namespace vorn::utilities {

struct PciFunction {
  uint8_t bus = 0;
  uint8_t device = 0;
  uint8_t function = 0;

  bool operator==(const PciFunction&) const = default;
};

uint64_t PciWindowAddress(PciFunction where, uint16_t offset);
uint32_t ReadPciWord(PciFunction where, uint16_t offset);
void WritePciWord(PciFunction where, uint16_t offset, uint32_t value);
// From the word that holds it.
uint8_t ReadPciByte(PciFunction where, uint16_t offset);
uint16_t ReadPciHalf(PciFunction where, uint16_t offset);

}  // namespace vorn::utilities
