#include "engine/flow/board_status.h"

#include "engine/core/flow_state.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/flow/ports.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/board_variables.h"
#include "platform/uefi/protocol.h"

namespace vorn::engine {
namespace {

constexpr uint8_t kFastBootSkipsBoardAction = 2;
constexpr uint8_t kStoppingNotice = 11;

// Bytes that were not read count as 0.
uint8_t ByteAt(const uefi::Buffer& setup, size_t offset) {
  return ByteReader(setup).ReadAt<uint8_t>(offset).ValueOr(0);
}

// Gives the Setup variable, which only a fast boot reads.
uefi::Buffer RunBoardAction(BoardPostStatusProtocol& status) {
  if (StoredBootFlow() != BootFlow::kFastBoot) {
    status.RunBoardAction();
    return {};
  }
  uefi::Buffer setup = uefi::GetVariableAlloc(kSetupVariable).ValueOr({}).data;
  if (ByteAt(setup, setup_offset::kFastBoot) != 0 &&
      ByteAt(setup, setup_offset::kFastBootMode) != kFastBootSkipsBoardAction) {
    status.RunBoardAction();
  }
  status.has_error = 0;
  return setup;
}

bool HasFindings(const BoardPostStatusProtocol& status, const uefi::Buffer& setup) {
  return status.has_error == 1 || status.has_notice == 1 ||
         (ByteAt(setup, setup_offset::kPostNoticePending) == 1 &&
          ByteAt(setup, setup_offset::kPostNotice) == kStoppingNotice);
}

void AcknowledgeCmosFailure() {
  auto flag = uefi::GetVariableAs<CmosFailFlag>(kCmosFailFlagVariable);
  if (!flag || flag->failed != 1) return;
  flag->failed = 0;
  // The flag stays set and the failure is shown again at the next start.
  IgnoreError(uefi::SetVariable(kCmosFailFlagVariable, uefi::kPersistentRunTime, AsBytes(*flag)));
}

}  // namespace

void ConsultBoardStatus() {
  auto* status = uefi::Locate<BoardPostStatusProtocol>();
  if (!status) return;
  const uefi::Buffer setup = RunBoardAction(*status);

  const auto* checker = uefi::Locate<BoardPostStatusCheckProtocol>();
  if (!checker || checker->Check(status) != EFI_SUCCESS || !HasFindings(*status, setup)) return;

  Port<PostScreenPort>().EraseLogo();
  BOOLEAN enter_setup = false;
  if (status->QuerySetup(&enter_setup) == BoardPostStatusProtocol::kUserWantsSetup ||
      enter_setup == 1) {
    Flow().AskForSetup();
    ClearBootFlow();
  }
  AcknowledgeCmosFailure();
}

}  // namespace vorn::engine
