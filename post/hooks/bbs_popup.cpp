#include "post/hooks/bbs_popup.h"

#include "engine/flow/flow_state.h"
#include "post/boot/boot_entries.h"
#include "post/boot/launch.h"

namespace vorn::post {

void BootSelectedThenRest() {
  if (engine::Flow().enter_setup_request) return;
  const size_t selected = BootNow().selected;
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
