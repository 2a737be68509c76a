#include "board/forms/question_callbacks.h"

#include "board/forms/user_profile.h"
#include "platform/protocols/board_sensors.h"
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

const FanHeader* FanHeaderOf(EFI_QUESTION_ID question) {
  for (const FanHeader& header : kFanHeaders) {
    if (header.question == question) return &header;
  }
  return nullptr;
}

// A fan turns when its header reads a speed. Without the monitor chip nothing is known to turn.
FanState ReadFanState(const FanHeader& header) {
  const auto* monitor = uefi::Locate<HwmSensorProtocol>();
  return monitor && monitor->ReadFanSpeed(header.sensor) > 0 ? FanState::kRunning
                                                             : FanState::kNotDetected;
}

// The stored status follows the fan as well, so that setup never takes the news for a change of
// the user's.
void StoreFanState(const FanHeader& header, FanState state) {
  FanStatus status = uefi::GetVariableAs<FanStatus>(kFanStatusVariable).ValueOr(FanStatus{});
  uint8_t& stored = AsWritableBytes(status)[static_cast<size_t>(&header - std::begin(kFanHeaders))];
  // The flash is written only when a fan starts or stops.
  if (stored == ToUnderlying(state)) return;
  stored = ToUnderlying(state);
  // The status is written again when the fan next starts or stops.
  IgnoreError(uefi::SetVariable(kFanStatusVariable, uefi::kPersistentRunTime, AsBytes(status)));
}

// Setup shows its profile page, which keeps and loads profiles of the board's own making.
EFI_STATUS OpenUserProfiles() {
  auto* services = TRY(uefi::Require<SetupServicesProtocol>());
  return services->ShowUsbProfilePage(AnswerProfileCall);
}

}  // namespace

// Every change is accepted. The rest is left to the browser, which so copies the defaults itself.
EFI_STATUS AnswerQuestionCall(const QuestionCall& call) {
  if (call.question_id == kRaidWizardQuestion && call.action == EFI_BROWSER_ACTION_CHANGED)
    return AskForRaidWizard(call.request);
  if (const FanHeader* fan = FanHeaderOf(call.question_id);
      fan && call.action != EFI_BROWSER_ACTION_FORM_OPEN &&
      call.action != EFI_BROWSER_ACTION_FORM_CLOSE) {
    const FanState state = ReadFanState(*fan);
    StoreFanState(*fan, state);
    call.value.u8 = ToUnderlying(state);
    return EFI_SUCCESS;
  }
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
