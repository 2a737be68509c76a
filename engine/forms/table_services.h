// Small lookups and actions on the built tables.
#pragma once

#include "engine/forms/tables.h"

namespace vorn::engine {

// What a reset button does: gives every question of its page the default with that id.
EFI_STATUS ApplyDefaultIdToPage(const ControlInfo& control, uint16_t default_id);

EFI_GUID FormSetGuidOf(const PageInfo& page);

// Among the pages that have a handle.
Result<PageId> FindPageOfFormSetForm(const EFI_GUID& form_set, EFI_FORM_ID form_id);
Result<PageId> FindFormSetFirstPage(const EFI_GUID& form_set);

// The variable behind a varstore id of the control's package list.
Result<VariableIndex> FindVariableOfVarStore(uint16_t var_store_id, const ControlInfo& control);

struct TitleAndHelp {
  EFI_STRING_ID title;
  EFI_STRING_ID help;
};

Result<TitleAndHelp> GetFormSetTitleAndHelp(EFI_HII_HANDLE handle);

// In text cells: the whole string, and the widest of its lines.
size_t GetTokenDisplayWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id);
size_t GetTokenMaxLineWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id);

}  // namespace vorn::engine
