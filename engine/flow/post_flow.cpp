#include "engine/flow/post_flow.h"

#include <algorithm>

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/flow/board_status.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/flow/boot_phase.h"
#include "engine/flow/passwords.h"
#include "engine/flow/ports.h"
#include "engine/variables/variable_cache.h"
#include "platform/hardware/profile.h"
#include "platform/hardware/registers.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::engine {
namespace {

using namespace std::chrono_literals;

// Nothing stands for a wait without end.
using Timeout = std::optional<std::chrono::milliseconds>;

constexpr uint16_t kDefaultTimeoutSeconds = 10;
constexpr uint16_t kEndlessTimeout = 0xFFFF;
// The wait is counted in tenths of a second, in 16 bits.
constexpr auto kLongestCountedTimeout = 6552s;
constexpr auto kLongestTimeout = 6553400ms;

constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint8_t kKeyboardOutputFull = 0x01;
constexpr uint16_t kPostCodePort = 0x80;

struct PostFlowRun {
  size_t post_flow_nesting_count = 0;
  uefi::Event timeout_timer;
  volatile bool wait_over = false;
};

// A fast boot leaves no time for keys, unless one is already on its way.
void CatchKeyBeforeFastBoot() {
  if (Flow().enter_setup_request() || StoredBootFlow() != BootFlow::kFastBoot) return;
  if ((hardware::ReadPort(kKeyboardStatusPort) & kKeyboardOutputFull) == 0) return;

  uefi::Event timer;
  timer = uefi::Event::Every(100ms, [&timer] { RunPostTick(timer.handle()); }).ValueOr({});
  hardware::WritePort(kPostCodePort, hardware::ReadPort(kKeyboardStatusPort));
  uefi::Stall(1s);
  RunPostTick();
}

void PreparePost() {
  Port<FrontEndPort>().ReadStartPageFlags();
  RunHook(PostFlowStartHook);
  Port<PostScreenPort>().EnsurePostScreen();
  // Each reader of a value builds the cache again on its own if this failed.
  IgnoreError(EnsureVariableCache());
  Port<PostScreenPort>().StopPostKeyTimer();
  CatchKeyBeforeFastBoot();

  uefi::EnterApplicationTpl();

  Port<BootOptionsPort>().EnumerateLoadOptions();
  Port<PostScreenPort>().PrepareLanguages();
  Flow().StartPostFlow();
}

Timeout ReadTimeout() {
  const Bytes value = GetVariableByIndex(VariableIndex::kTimeout);
  const auto stored = ByteReader(value).Read<uint16_t>();
  if (!stored) {
    // Read again at the next start; the default holds for this one.
    IgnoreError(WriteVariableByIndex(VariableIndex::kTimeout, AsBytes(kDefaultTimeoutSeconds)));
  }
  const std::chrono::seconds seconds(stored.ValueOr(kDefaultTimeoutSeconds));
  if (seconds.count() == kEndlessTimeout) return std::nullopt;
  return seconds <= kLongestCountedTimeout ? seconds : kLongestTimeout;
}

// Settles between what a key has asked for and what the variable says. False when a key has
// broken off a fast boot.
bool ReconcileRequest() {
  if (!Flow().HasRequest()) return true;
  const BootFlow stored = StoredBootFlow();
  if (stored == BootFlow::kNormal) {
    StoreBootFlow(Flow().boot_flow_request());
    return true;
  }
  const BootFlow asked = Flow().TakeBootFlowRequest();
  return stored != BootFlow::kFastBoot ||
         (asked == BootFlow::kFastBoot && !Flow().enter_setup_request());
}

// Gives the row's status, and the timeout as the row wants it.
EFI_STATUS ApplyBootFlowRow(Timeout& timeout) {
  const EFI_STATUS status = RunBootFlowEntry();
  if (status == EFI_NOT_STARTED) timeout = 0ms;
  if (status == EFI_UNSUPPORTED) {
    timeout.reset();
    Flow().EnterSetupOnlyMode();
  }
  Flow().ClearBootFlowRequestUnlessFastBoot();
  return status;
}

bool FastBootWouldSkipPassword() {
  return Flow().boot_flow_request() == BootFlow::kFastBoot &&
         Flow().access_level() == AccessLevel::kNone &&
         GetPasswordsInstalled().Has(InstalledPassword::kUser);
}

void WaitForKeys(Timeout timeout) {
  auto& run = Global<PostFlowRun>();
  run.wait_over = timeout == 0ms;
  if (timeout > 0ms) {
    run.timeout_timer =
        uefi::Event::After(*timeout, uefi::SetFlagCallback(run.wait_over)).ValueOr({});
    if (!run.timeout_timer) run.wait_over = true;  // Better no wait than an endless one.
  }
  uefi::PulseProtocolGuid(PostKeyWaitEventGuid);
  while (!run.wait_over && !Flow().HasRequest()) {
    RunPostTick();
    RunHook(PostIdleHook);
  }
  uefi::PulseProtocolGuid(PostTimeoutEventGuid);
  CancelPostTimeout();

  if (!Flow().setup_only_mode() && Flow().boot_flow_request() != BootFlow::kNormal) {
    StoreBootFlow(Flow().boot_flow_request());
    // An entry that fails has shown its message and the POST goes on.
    IgnoreError(RunBootFlowEntry());
  }
}

// `result` becomes setup's status, if setup runs.
void OfferSetup(bool wanted, EFI_STATUS& result) {
  FlowState& flow = Flow();
  if (!flow.SettleSetupRequest(wanted)) return;

  flow.EnterSetupFromPostFlow();
  // Keys pressed before setup would only be stale anyway.
  if (const auto input = uefi::TextInput::Console()) input.Reset();
  result = RunSetupUi();
  uefi::PulseProtocolGuid(SetupExitEventGuid);
  flow.LeaveSetupToPostFlow();
}

// The caller starts the machine again in full, and calls once more.
EFI_STATUS ClearBootFlowAndLeave(EFI_STATUS result) {
  ClearBootFlow();
  return result;
}

EFI_STATUS AlternateSetupAndBoot(EFI_STATUS result) {
  BootPhase boot(result);
  OfferSetup(Flow().enter_setup_request(), result);
  while (Flow().setup_only_mode() || boot.Run() == BootPhase::Outcome::kEnterSetup) {
    OfferSetup(true, result);
  }
  return ClearBootFlowAndLeave(result);
}

}  // namespace

EFI_STATUS RunPostFlow() {
  // Setup is one session with one desktop and one variable cache: a second one started from a
  // driver that setup calls would end the first one's when it leaves. SendForm refuses itself the
  // same way.
  if (Flow().in_setup_flag()) return EFI_UNSUPPORTED;
  size_t& post_flow_nesting_count = Global<PostFlowRun>().post_flow_nesting_count;
  const ScopedValue nested(post_flow_nesting_count, post_flow_nesting_count + 1);
  if (post_flow_nesting_count > 1) {
    EFI_STATUS result = EFI_UNSUPPORTED;
    OfferSetup(true, result);
    return result;
  }

  hardware::ProfileMark("POST flow starts");
  PreparePost();
  hardware::ProfileMark("POST prepared");
  Timeout timeout = ReadTimeout();
  RunPostTick();
  if (!ReconcileRequest()) return ClearBootFlowAndLeave(EFI_UNSUPPORTED);
  uefi::PulseProtocolGuid(PostFlowEarlyEventGuid);
  ConsultBoardStatus();
  const EFI_STATUS result = ApplyBootFlowRow(timeout);
  if (FastBootWouldSkipPassword()) return ClearBootFlowAndLeave(EFI_UNSUPPORTED);
  WaitForKeys(timeout);
  hardware::ProfileMark("wait for keys over");
  return AlternateSetupAndBoot(result);
}

EFI_STATUS RunSetupUi() {
  const bool was_open = Flow().OpenSetupPages();
  const ScopeExit close([was_open] { Flow().CloseSetupPages(was_open); });
  hardware::ProfileMark("setup starts");
  hardware::ProfileAnswerStarts();  // Up to the first page at rest.
  Port<PostScreenPort>().PatchVersionString();
  return Port<FrontEndPort>().RunGraphicalSetup();
}

void RunPostTick(EFI_EVENT timer) {
  RunHookWithArgs(PostTickHook, [](EFI_EVENT) { Port<PostScreenPort>().PollPostKeys(); }, timer);
}

void CancelPostTimeout() { Global<PostFlowRun>().timeout_timer.Close(); }

}  // namespace vorn::engine
