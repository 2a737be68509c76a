// What lies between a control and its stored value.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::engine {

// For an ordered list, the number of entries.
uint16_t GetControlValueWidth(const ControlInfo& control);
// The bytes that the question takes up in its variable, also for an ordered list.
size_t GetControlStorageWidth(const ControlInfo& control);

bool IsPasswordVariableControl(const ControlInfo& control);

// From and to the clock, the wake-up time or the cache, as the question says. A value from the
// cache sets only its own three fields of `time`.
EFI_STATUS GetDateTimeValue(const ControlInfo& control, EFI_TIME& time);
EFI_STATUS SetDateTimeValue(const ControlInfo& control, const EFI_TIME& time);

// Takes the control's value from storage again.
EFI_STATUS ReloadControlValue(const ControlInfo& control);

// The control's position on its page.
Result<size_t> FindControlByQuestionId(PageId page, EFI_QUESTION_ID question_id);
Result<std::shared_ptr<ControlInfo>> GetPageControl(PageId page, size_t position);
size_t GetPageControlCount(PageId page);

// The pages whose package list is there, and their controls. Being copies, these lists can be
// walked while drivers are called.
std::vector<std::shared_ptr<PageInfo>> LivePages();
std::vector<std::shared_ptr<ControlInfo>> LiveControls();

// Gives the control IFR of its own: its conditions, its opcode, and then `scope`, which holds the
// new options and the END. Returns that opcode, for patching.
Result<MutableByteSpan> CloneControlOpcodes(ControlInfo& control, ByteSpan scope);

// Store, or reload, the values of one page and of those it leads to, and no other bytes. Both go on
// after a failure and return the first.
EFI_STATUS SubmitPageValues(PageId page);
EFI_STATUS DiscardPageValues(PageId page);

}  // namespace vorn::engine
