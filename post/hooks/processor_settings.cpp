#include "post/hooks/processor_settings.h"

#include "engine/variables/variable_cache.h"
#include "platform/base/global.h"
#include "platform/hardware/processor.h"

namespace vorn::post {
namespace {

constexpr uint32_t kFamily17 = 0x17;
constexpr uint32_t kPackageType2 = 2;

struct ProcessorSettings {
  std::optional<Bytes> cpu_page_settings;
};

void SelectFamily17Settings(uint32_t extended_model) {
  const hardware::ProcessorSignature processor = hardware::IdentifyProcessor();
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
