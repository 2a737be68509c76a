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
    // BootNext is tried once either way: a copy that stays is the firmware's to clear.
    IgnoreError(uefi::DeleteVariable(kBootNextVariable));
    // An option that does not boot is passed over for the next, as the POST itself does.
    IgnoreError(LaunchBootOption(*next));
  }
  const OptionOrder order = ReadOptionOrder(kBootOrderVariable);
  for (std::span<const uint16_t> rest = order; !rest.empty(); rest = rest.subspan(1)) {
    const BootOption* option = FindBootOption(rest.front());
    if (!option || !option->IsActive()) break;
    if (IsEmptyLegacyGroup(*option)) continue;
    // As above.
    IgnoreError(LaunchBootOption(option->number, rest));
  }
  // The last thing to try: after it the caller's own fallback follows.
  IgnoreError(LaunchFileFromAnyVolume(kRemovableMediaLoader));
}

}  // namespace

void BootSelectedThenRest() {
  if (engine::Flow().enter_setup_request()) return;
  if (!BootNow().selected) return BootTheDefaults();
  const size_t selected = *BootNow().selected;
  // An entry that does not boot is passed over for the next one.
  IgnoreError(BootNowByIndex(selected));
  const size_t count = CountBootEntries();
  for (size_t index = 0; index < count; ++index) {
    if (index == selected || IsBootEntryDisabled(index)) continue;
    // As above.
    IgnoreError(BootNowByIndex(index));
  }
}

void MarkBbsPopupCalled() {
  // Only a mark for the board's drivers: the menu has run either way.
  IgnoreError(uefi::SetVariable(kBbsPopupCalledVariable, uefi::kVolatileBootTime,
                                AsBytes(kBbsPopupCalled)));
  BootSelectedThenRest();
}

}  // namespace vorn::post
