#include "post/hooks/processor_settings.h"

#include "engine/variables/variable_cache.h"
#include "platform/base/global.h"
#include "platform/hardware/registers.h"

namespace vorn::post {
namespace {

constexpr uint32_t kVersionLeaf = 1;
constexpr uint32_t kHighestExtendedLeaf = 0x80000000;
constexpr uint32_t kExtendedFeaturesLeaf = 0x80000001;

// Fields of the version leaf's EAX, and of the extended features leaf's EBX.
constexpr unsigned kBaseFamilyShift = 8;
constexpr unsigned kExtendedModelShift = 16;
constexpr unsigned kExtendedFamilyShift = 20;
constexpr unsigned kPackageTypeShift = 28;
constexpr uint32_t kNibble = 0xF;
constexpr uint32_t kByte = 0xFF;
// Only this base family adds the extended family.
constexpr uint32_t kFamilyWithExtension = 0xF;

constexpr uint32_t kFamily17 = 0x17;
constexpr uint32_t kPackageType2 = 2;

struct Processor {
  uint32_t family;
  uint32_t extended_model;
  std::optional<uint32_t> package_type;  // Not every processor reports one.
};

Processor IdentifyProcessor() {
  const uint32_t version = hardware::Cpuid(kVersionLeaf).eax;
  const uint32_t base_family = version >> kBaseFamilyShift & kNibble;
  Processor processor{.family = base_family == kFamilyWithExtension
                                    ? base_family + (version >> kExtendedFamilyShift & kByte)
                                    : base_family,
                      .extended_model = version >> kExtendedModelShift & kNibble};
  if (hardware::Cpuid(kHighestExtendedLeaf).eax >= kExtendedFeaturesLeaf) {
    processor.package_type = hardware::Cpuid(kExtendedFeaturesLeaf).ebx >> kPackageTypeShift;
  }
  return processor;
}

struct ProcessorSettings {
  std::optional<Bytes> cpu_page_settings;
};

void SelectFamily17Settings(uint32_t extended_model) {
  const Processor processor = IdentifyProcessor();
  if (processor.family != kFamily17 || processor.extended_model != extended_model ||
      processor.package_type != kPackageType2) {
    return;
  }
  Global<ProcessorSettings>().cpu_page_settings = engine::GetCachedVariable(VariableIndex::kSetup);
}

}  // namespace

void SelectFamily17Model0Settings() { SelectFamily17Settings(0); }
void SelectFamily17Model1Settings() { SelectFamily17Settings(1); }

const std::optional<Bytes>& CpuPageSettings() {
  return Global<ProcessorSettings>().cpu_page_settings;
}

}  // namespace vorn::post
