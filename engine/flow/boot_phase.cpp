#include "engine/flow/boot_phase.h"

#include <algorithm>

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/flow/ports.h"
#include "engine/flow/post_flow.h"
#include "engine/flow/teardown.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/setup_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocols/load_options.h"
#include "platform/protocols/password_variable.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "resources/strings/post.h"

namespace vorn::engine {
namespace {

BootOptionsPort& Options() { return Port<BootOptionsPort>(); }

bool IsFastBoot() { return Flow().boot_flow_request() == BootFlow::kFastBoot; }

// At a machine's first start, so that the next one knows whether to show the logo.
void EnsurePasswordVariable() {
  if (GetVariableByIndex(VariableIndex::kPasswords).size() >= sizeof(PasswordVariable)) return;
  // Without the setup run the variable is laid at the next start instead.
  IgnoreError(PrepareSetupRun());
  TeardownSetup();
}

std::optional<uint16_t> TakeBootNext() {
  const auto number = uefi::GetVariableAs<uint16_t>(kBootNextVariable);
  if (!number) return std::nullopt;
  // A BootNext left in place is taken once more at the next start.
  IgnoreError(uefi::DeleteVariable(kBootNextVariable));
  return *number;
}

OptionOrder LeadingActiveOptions() {
  OptionOrder order = ReadOptionOrder(kBootOrderVariable);
  const auto is_active = [](uint16_t number) { return Options().IsActive(number); };
  order.erase(std::ranges::find_if_not(order, is_active), order.end());
  return order;
}

void PrintNoOptionAndWait() {
  if (const auto output = uefi::TextOutput::Console()) {
    output.Write(OwnText(strings::kNoOptionToBoot).c_str());
  }
  if (const auto input = uefi::TextInput::Console()) {
    // Without a key to wait for the machine goes on at once.
    IgnoreError(uefi::WaitFor(input.WaitEvent()));
  }
}

}  // namespace

BootPhase::Outcome BootPhase::Run() {
  EnsurePasswordVariable();
  Flow().StartBooting();
  RunHook(BeforeBootHook);

  if (const auto next = TakeBootNext()) {
    if (IsFastBoot()) return Outcome::kFastBootOver;
    // A failed BootNext falls back to the boot order below.
    IgnoreError(Options().LaunchBootOption(*next, {}));
  }

  const OptionOrder options = LeadingActiveOptions();
  if (options.empty() && FallbackAsksToRetry() && WaitForSetupKey()) return Outcome::kEnterSetup;

  PassEnd end = PassEnd::kTryAgain;
  while (end == PassEnd::kTryAgain) end = RunPass(options);
  if (end == PassEnd::kFastBootOver) return Outcome::kFastBootOver;
  if (end == PassEnd::kExhausted && Flow().access_level() == AccessLevel::kUser) {
    Options().LaunchLegacyDefault();
  }
  return Outcome::kEnterSetup;
}

BootPhase::PassEnd BootPhase::RunPass(std::span<const uint16_t> options) {
  for (; !options.empty(); options = options.subspan(1)) {
    const uint16_t number = options.front();
    if (!Options().IsActive(number) || Options().IsEmptyLegacyGroup(number)) continue;

    result_ = Options().LaunchBootOption(number, options);
    if (!std::exchange(has_launched_, true)) {
      uefi::PulseProtocolGuid(BootReturnEventGuid);
      if (IsFastBoot()) return PassEnd::kFastBootOver;
    }
    if (options.size() == 1 && FallbackAsksToRetry()) {
      RunPostTick();
      return Flow().enter_setup_request() ? PassEnd::kSetupAsked : PassEnd::kTryAgain;
    }
  }
  return PassEnd::kExhausted;
}

bool BootPhase::WaitForSetupKey() {
  for (bool retry = true; retry;) {
    PrintNoOptionAndWait();
    RunPostTick();
    if (Flow().enter_setup_request()) return true;
    retry = FallbackAsksToRetry();
    Flow().ClearBootFlowRequest();
  }
  return false;
}

bool BootPhase::FallbackAsksToRetry() {
  result_ = RunBootFlowFallback();
  return result_ == EFI_NOT_STARTED;
}

}  // namespace vorn::engine
