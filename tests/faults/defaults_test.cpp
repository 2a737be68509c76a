// Loading the defaults on the whole board leaves what the board's modules report as it was.
#include <gmock/gmock.h>

#include "board/forms/setup_values.h"
#include "engine/flow/exit_actions.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocols/board_variables.h"
#include "tests/faults/support/whole_machine.h"

namespace vorn::test {
namespace {

using board::SetupValues;

class Defaults : public WholeMachine {};

TEST_F(Defaults, LoadingThemKeepsTheTpmReport) {
  ASSERT_TRUE(BootToALoader());
  Bytes setup = firmware.variables().Get(kSetupVariable);
  ASSERT_EQ(setup.size(), sizeof(SetupValues));
  // Shown by the advanced tab with the security device on; no default of their own.
  constexpr size_t kReported[] = {
      offsetof(SetupValues, tpm_present), offsetof(SetupValues, tpm_sha256_bank),
      offsetof(SetupValues, tpm_interface), offsetof(SetupValues, tpm_physical_presence)};
  for (const size_t offset : kReported) setup[offset] = 1;
  setup[offsetof(SetupValues, security_device)] = 1;
  firmware.variables().Put(kSetupVariable, setup);
  ASSERT_TRUE(OpenSetup());

  engine::LoadOptimizedDefaults();
  const Bytes cached = engine::GetCachedVariable(VariableIndex::kSetup);
  ASSERT_EQ(cached.size(), setup.size());
  for (const size_t offset : kReported) EXPECT_EQ(cached[offset], 1) << "byte " << offset;
}

}  // namespace
}  // namespace vorn::test
