#include "utilities/pci_window.h"

#include "platform/base/bytes.h"
#include "platform/hardware/registers.h"

namespace vorn::utilities {
namespace {

constexpr uint16_t kWordAlignment = ~uint16_t{3};

uint32_t WordAround(PciFunction where, uint16_t offset) {
  return ReadPciWord(where, offset & kWordAlignment) >> (offset & ~kWordAlignment) * kBitsPerByte;
}

}  // namespace

uint64_t PciWindowAddress(PciFunction where, uint16_t offset) {
  return kPciWindowBase + PciWindowOffset(where.bus, where.device, where.function) + offset;
}

uint32_t ReadPciWord(PciFunction where, uint16_t offset) {
  return hardware::ReadMemory<uint32_t>(PciWindowAddress(where, offset));
}

void WritePciWord(PciFunction where, uint16_t offset, uint32_t value) {
  hardware::WriteMemory<uint32_t>(PciWindowAddress(where, offset), value);
}

uint8_t ReadPciByte(PciFunction where, uint16_t offset) {
  return static_cast<uint8_t>(WordAround(where, offset));
}

uint16_t ReadPciHalf(PciFunction where, uint16_t offset) {
  return static_cast<uint16_t>(WordAround(where, offset));
}

}  // namespace vorn::utilities
