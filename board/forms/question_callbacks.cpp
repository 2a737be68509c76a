#include "board/forms/question_callbacks.h"

#include "board/forms/user_profile.h"
#include "platform/protocols/raid_config.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

// The wizard opens on its RAID pages at the next start, which the reset brings at once.
EFI_STATUS AskForRaidWizard(EFI_BROWSER_ACTION_REQUEST& request) {
  TRY(uefi::SetVariable(kWizardRaidFlagVariable, uefi::kPersistentBootTime,
                        AsBytes(kOpenRaidWizardFlag)));
  request = EFI_BROWSER_ACTION_REQUEST_RESET;
  return EFI_SUCCESS;
}

// Setup shows its profile page, which keeps and loads profiles of the board's own making.
EFI_STATUS OpenUserProfiles() {
  auto* services = TRY(uefi::Require<SetupServicesProtocol>());
  ProfileCallback callback = AnswerProfileCall;
  return services->ShowUsbProfilePage(reinterpret_cast<void*>(callback));
}

}  // namespace

// Every change is accepted. The rest is left to the browser, which so copies the defaults itself.
EFI_STATUS AnswerQuestionCall(const QuestionCall& call) {
  if (call.question_id == kRaidWizardQuestion && call.action == EFI_BROWSER_ACTION_CHANGED)
    return AskForRaidWizard(call.request);
  if (call.question_id == kUserProfileQuestion && call.action == EFI_BROWSER_ACTION_CHANGED) {
    // The page tells the user of its own failures; the browser has nothing to add.
    IgnoreError(OpenUserProfiles());
    return EFI_SUCCESS;
  }
  const bool is_change =
      call.action == EFI_BROWSER_ACTION_CHANGING || call.action == EFI_BROWSER_ACTION_CHANGED;
  return is_change ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace vorn::board
