#include "platform/hardware/processor.h"

#include "platform/hardware/registers.h"

namespace vorn::hardware {
namespace {

// Fields of EAX of the version leaf.
constexpr unsigned kBaseFamilyShift = 8;
constexpr unsigned kExtendedModelShift = 16;
constexpr unsigned kExtendedFamilyShift = 20;
constexpr uint32_t kNibble = 0xF;
constexpr uint32_t kByte = 0xFF;

// Only this base family adds the extended family.
constexpr uint32_t kFamilyWithExtension = 0xF;

}  // namespace

ProcessorSignature IdentifyProcessor() {
  const uint32_t version = Cpuid(kCpuidVersion).eax;
  const uint32_t base_family = version >> kBaseFamilyShift & kNibble;
  ProcessorSignature signature{
      .family = base_family == kFamilyWithExtension
                    ? base_family + (version >> kExtendedFamilyShift & kByte)
                    : base_family,
      .extended_model = version >> kExtendedModelShift & kNibble};
  if (Cpuid(kCpuidHighestExtended).eax >= kCpuidExtendedFeatures) {
    signature.package_type = Cpuid(kCpuidExtendedFeatures).ebx >> kPackageTypeShift;
  }
  return signature;
}

}  // namespace vorn::hardware
