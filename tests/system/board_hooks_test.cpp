// The board's hook functions in the driver's table, run where the engine runs them.
#include <gmock/gmock.h>

#include "engine/flow/hooks.h"
#include "post/hooks/secure_boot_keys.h"
#include "tests/firmware/firmware_test.h"
#include "tests/post/hooks/signature_list_builder.h"
#include "tests/system/support/board_system.h"

namespace vorn::test {
namespace {

using testing::ElementsAre;

using BoardHooks = FirmwareTest;

constexpr uefi::VariableKey kSaveCount{u"SetUpdateCountVar",
                                       "81C76078-BFDE-4368-9790-570914C01A65"_guid};
constexpr uefi::VariableKey kDb{u"db", "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid};
constexpr uefi::VariableKey kDbDefault{u"dbDefault"};

TEST_F(BoardHooks, EachSaveIsCounted) {
  StartBoard();
  engine::RunHook(engine::SaveChangesHook);
  engine::RunHook(engine::SaveChangesHook);
  EXPECT_THAT(firmware.variables().Get(kSaveCount), ElementsAre(2, 0, 0, 0));
}

TEST_F(BoardHooks, LoadingValuesRefreshesTheKeySummary) {
  StartBoard();
  const Bytes defaults = SignatureList();
  firmware.variables().Put(kDbDefault, defaults);
  firmware.variables().Put(kDb, Joined({defaults, SignatureList({.fill = 1})}));
  engine::RunHook(engine::LoadPreviousValuesHook);
  EXPECT_THAT(firmware.variables().Get(post::kSecureVarPresentVariable),
              ElementsAre(0, 0, 0, 3, 0, 0));

  firmware.variables().Put(kDb, defaults);
  engine::RunHook(engine::LoadDefaultsHook);
  EXPECT_THAT(firmware.variables().Get(post::kSecureVarPresentVariable),
              ElementsAre(0, 0, 0, 2, 0, 0));
}

}  // namespace
}  // namespace vorn::test
