#include "post/hooks/bbs_popup.h"

#include "engine/core/flow_state.h"
#include "platform/protocols/load_options.h"
#include "post/boot/boot_entries.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/option_lists.h"

namespace vorn::post {
namespace {

// BootNext once, the options of BootOrder up to the first inactive one, as the POST's own pass
// takes them, then any volume's removable-media loader.
void BootTheDefaults() {
  if (const auto next = uefi::GetVariableAs<uint16_t>(kBootNextVariable)) {
    IgnoreError(uefi::DeleteVariable(kBootNextVariable));
    IgnoreError(LaunchBootOption(*next));
  }
  const OptionOrder order = ReadOptionOrder(kBootOrderVariable);
  for (std::span<const uint16_t> rest = order; !rest.empty(); rest = rest.subspan(1)) {
    const BootOption* option = FindBootOption(rest.front());
    if (!option || !option->IsActive()) break;
    if (IsEmptyLegacyGroup(*option)) continue;
    IgnoreError(LaunchBootOption(option->number, rest));
  }
  IgnoreError(LaunchFileFromAnyVolume(kRemovableMediaLoader));
}

}  // namespace

void BootSelectedThenRest() {
  if (engine::Flow().enter_setup_request()) return;
  if (!BootNow().selected) return BootTheDefaults();
  const size_t selected = *BootNow().selected;
  IgnoreError(BootNowByIndex(selected));
  const size_t count = CountBootEntries();
  for (size_t index = 0; index < count; ++index) {
    if (index == selected || IsBootEntryDisabled(index)) continue;
    IgnoreError(BootNowByIndex(index));
  }
}

void MarkBbsPopupCalled() {
  IgnoreError(uefi::SetVariable(kBbsPopupCalledVariable, uefi::kVolatileBootTime,
                                AsBytes(kBbsPopupCalled)));
  BootSelectedThenRest();
}

}  // namespace vorn::post
