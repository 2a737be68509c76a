// What the processor says of itself through CPUID.
#pragma once

#include <optional>

#include "platform/uefi/abi/types.h"

namespace vorn::hardware {

enum CpuidLeaf : uint32_t {
  kCpuidVersion = 1,
  kCpuidHighestExtended = 0x80000000,
  kCpuidExtendedFeatures = 0x80000001,
};

// Where the package type stands in EBX of the extended features.
inline constexpr unsigned kPackageTypeShift = 28;

struct ProcessorSignature {
  uint32_t family;  // With the extended family added where it counts.
  uint32_t extended_model;
  std::optional<uint32_t> package_type;  // Not every processor reports one.
};

ProcessorSignature IdentifyProcessor();

}  // namespace vorn::hardware
