#include "utilities/processor_id.h"

#include <algorithm>
#include <array>

#include "platform/hardware/processor.h"
#include "platform/hardware/registers.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/protocol.h"

namespace vorn::utilities {
namespace {

constexpr uint32_t kSignatureMask = 0x0FFF0F00;
constexpr uint32_t kPackageTypeAm4 = 2;
constexpr uint32_t kFamily17Model08Mask = 0xFF0FF0;
constexpr uint32_t kFamily17Model08 = 0x800F80;

constexpr std::array kWiring{
    ProcessorWiring{0x660F00, kPackageTypeAm4, {0, 0x11, 0}, {0, 2, 4}},
    ProcessorWiring{0x800F00, kPackageTypeAm4, {0, 8, 1}, {0, 1, 3}},
    ProcessorWiring{0x810F00, kPackageTypeAm4, {0, 8, 2}, {0, 1, 2}},
};

// In generation order; the last has no storage wiring of its own.
constexpr std::array<uint32_t, 4> kGenerations{0x660F00, 0x800F00, 0x810F00, 0x820F00};

struct Signature {
  uint32_t masked;
  uint32_t package_type;
};

Signature ReadSignature() {
  const CpuidResult features = hardware::Cpuid(hardware::kCpuidExtendedFeatures);
  return {features.eax & kSignatureMask, features.ebx >> hardware::kPackageTypeShift};
}

// The chipset's own SATA controllers, by vendor and device id.
constexpr std::array<uint32_t, 6> kChipsetSataIds{0x43B51022, 0x43B61022, 0x43B71022,
                                                  0x43B81022, 0x43C81022, 0x43BD1022};
constexpr uint16_t kIdOffset = 0x00;
constexpr uint16_t kClassOffset = 0x0A;
constexpr uint16_t kSataAhciClass = 0x0106;
constexpr uint16_t kNvmeClass = 0x0108;
constexpr PciFunction kChipsetSataPlace{0, 0, 1};  // Device and function on the chipset's bus.

}  // namespace

Result<ProcessorWiring> FindProcessorWiring() {
  const Signature signature = ReadSignature();
  const auto match = std::ranges::find_if(kWiring, [&](const ProcessorWiring& row) {
    return row.signature == signature.masked && row.package_type == signature.package_type;
  });
  if (match == kWiring.end()) return EFI_NOT_FOUND;
  return *match;
}

Result<ChipsetRootPort> FindChipsetRootPort() {
  const ProcessorWiring wiring = TRY(FindProcessorWiring());
  return ChipsetRootPort{wiring.signature, wiring.package_type, wiring.chipset_root_port};
}

uint8_t GetCpuGeneration() {
  const Signature signature = ReadSignature();
  if (signature.package_type != kPackageTypeAm4) return kUnknownCpuGeneration;
  const auto match = std::ranges::find(kGenerations, signature.masked);
  return match == kGenerations.end() ? kUnknownCpuGeneration
                                     : static_cast<uint8_t>(match - kGenerations.begin() + 1);
}

bool IsCpuFamily17Model08() {
  const uint32_t eax = hardware::Cpuid(hardware::kCpuidExtendedFeatures).eax;
  return (eax & kFamily17Model08Mask) == kFamily17Model08;
}

bool IsForeignStorageController(const uefi::DevicePath& path) {
  const auto located = uefi::LocateDevicePath(EFI_PCI_IO_PROTOCOL::kGuid, path);
  if (!located) return false;
  auto* pci = uefi::ProtocolOn<EFI_PCI_IO_PROTOCOL>(located->handle);
  const auto location = pci ? uefi::LocationOf(*pci) : Result<uefi::PciLocation>(EFI_NOT_FOUND);
  if (!location) return false;
  const PciFunction where{static_cast<uint8_t>(location->bus),
                          static_cast<uint8_t>(location->device),
                          static_cast<uint8_t>(location->function)};
  if (where.device == kChipsetSataPlace.device && where.function == kChipsetSataPlace.function &&
      std::ranges::find(kChipsetSataIds, ReadPciWord(where, kIdOffset)) != kChipsetSataIds.end()) {
    return false;
  }
  const uint16_t class_word = ReadPciHalf(where, kClassOffset);
  return class_word == kSataAhciClass || class_word == kNvmeClass;
}

}  // namespace vorn::utilities
