// What the board's setup data gives the board tools: the RAID driver's variable in setup's cache,
// and the GPU Census page.
#include <gmock/gmock.h>

#include "engine/forms/tables.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/raid_config.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using BoardToolsSetupData = FirmwareTest;

TEST_F(BoardToolsSetupData, ListsTheRaidVariableAndTheGpuCensusPage) {
  StartBoard();
  const engine::SetupTables& tables = engine::Tables();
  const auto raid = std::ranges::find_if(tables.variables, [](const engine::VariableInfo& v) {
    return v.name == kRaidConfigVariable.name && v.guid == kRaidConfigVariable.vendor;
  });
  ASSERT_NE(raid, tables.variables.end());
  EXPECT_GE(raid->size, kRaidConfigSize);
  EXPECT_FALSE(raid->flags.Has(VariableFlag::kEngineHeld));

  EXPECT_TRUE(std::ranges::any_of(tables.pages, [](const auto& page) {
    return page && page->form_id == board_form::kGpuCensus;
  }));
}

}  // namespace
}  // namespace vorn::test
