// Finds the engine's pages and controls, and reads their texts. Each lookup gives null when there
// is no such thing, or when its driver has taken it away.
#pragma once

#include "engine/forms/records.h"

namespace vorn::frontend {

using PagePtr = std::shared_ptr<engine::PageInfo>;
using ControlPtr = std::shared_ptr<engine::ControlInfo>;

// Among the other drivers' forms.
PagePtr FindPageByFormId(EFI_FORM_ID form_id);
PagePtr FindPageByFormIdAndGuid(EFI_FORM_ID form_id, const EFI_GUID& form_set);
PagePtr FindBoardPage(EFI_FORM_ID form_id);
PagePtr FindPageByPageId(PageId id);

// The page's form id if it is one of the board's, and otherwise 0: other drivers number their forms
// as they please.
EFI_FORM_ID BoardFormIdOf(const engine::PageInfo& page);

// A platform's form that setup shows only when the boot flow sent it to a page of its own choosing.
bool IsBootFlowOnlyPage(const engine::PageInfo& page);

// Whether no page that is ever shown lies above it.
bool IsTopLevelPage(const engine::PageInfo& page);

// The pages from a top-level one down to this one.
std::vector<PagePtr> GetPagePath(PageId id);

ControlPtr FindControlByKeys(const engine::PageInfo& page, uint16_t key,
                             uint16_t skipped_opcode_count);

std::u16string GetPageTitle(const engine::PageInfo& page);
// Also the text of a subtitle, and the first of a TEXT.
std::u16string GetControlPrompt(const engine::ControlInfo& control);
std::u16string GetControlHelp(const engine::ControlInfo& control);

}  // namespace vorn::frontend
