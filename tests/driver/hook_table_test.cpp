// The board's and the platform's functions in the driver's hook table.
#include <gmock/gmock.h>

#include "engine/core/hooks.h"
#include "engine/flow/board_pages.h"
#include "engine/variables/variable_cache.h"
#include "platform/hardware/processor.h"
#include "post/hooks/processor_settings.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using HookTable = FirmwareTest;

TEST_F(HookTable, OnlyTheirProcessorsGiveTheCpuPagesACopyOfSetupAsSetupStarts) {
  const struct {
    const char* processor;
    uint32_t version;
    std::optional<uint32_t> package_type;
    bool has_copy;
  } cases[] = {{"family 17h, extended model 0", 0x00800F11, 2, true},
               {"family 17h, extended model 1", 0x00810F10, 2, true},
               {"family 17h, extended model 7", 0x00870F10, 2, false},
               {"another package", 0x00800F11, 4, false},
               {"no package type", 0x00800F11, std::nullopt, false},
               {"family 19h", 0x00A00F10, 2, false},
               {"family 6", 0x000906EA, 2, false}};
  for (const auto& [processor, version, package_type, has_copy] : cases) {
    firmware.PowerCycle();
    auto& leaves = firmware.registers().cpuid_leaves;
    leaves[hardware::kCpuidVersion].eax = version;
    if (package_type) {
      leaves[hardware::kCpuidHighestExtended].eax = hardware::kCpuidExtendedFeatures;
      leaves[hardware::kCpuidExtendedFeatures].ebx = *package_type << hardware::kPackageTypeShift;
    }
    StartBoard();
    // The board names its own processor; each case's stands in front of it.
    firmware.Install<BoardRegisterProtocol>(firmware.registers());
    engine::RunHook(engine::SetupUiStartHook, engine::PromoteBoardPages);
    const std::optional<Bytes>& copy = post::CpuPageSettings();
    EXPECT_EQ(copy.has_value(), has_copy) << processor;
    if (copy) EXPECT_EQ(*copy, engine::GetCachedVariable(VariableIndex::kSetup)) << processor;
  }
}

}  // namespace
}  // namespace vorn::test
