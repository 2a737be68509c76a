// The engine on the board's own pages and their driver.
#include <gmock/gmock.h>

#include "engine/flow/exit_actions.h"
#include "engine/variables/setup_values.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/default_stores.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using BoardForms = FirmwareTest;

TEST_F(BoardForms, SetupStartsAsItsDefaultsAndAnEditSurvivesAReset) {
  constexpr size_t kOffset = setup_offset::kNoPageSlides;
  StartBoard();
  const Bytes image = firmware.variables().Get(kStdDefaultsVariable);
  const Bytes defaults = ToBytes(*NvarGetVariable(ListNvarVariables(image), kSetupVariable));
  ASSERT_EQ(defaults.size(), kSetupVariableSize);
  EXPECT_THAT(defaults, testing::Contains(testing::Ne(0)));
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), defaults);

  ASSERT_OK(engine::OpenSetupValues());
  EXPECT_OK(engine::SetVariableValue(VariableIndex::kSetup, kOffset, Bytes{1}));
  EXPECT_TRUE(engine::SaveChanges());

  firmware.PowerCycle();
  EXPECT_EQ(firmware.leaked_pool_blocks(), 0);
  StartBoard();
  ASSERT_OK(engine::OpenSetupValues());
  EXPECT_EQ(*engine::GetVariableValueAs<uint8_t>(VariableIndex::kSetup, kOffset), 1);
  engine::LoadOptimizedDefaults();
  EXPECT_TRUE(engine::SaveChanges());
  EXPECT_EQ(firmware.variables().Get(kSetupVariable), defaults);
}

}  // namespace
}  // namespace vorn::test
