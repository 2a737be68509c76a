// Makes the tables of one setup run from the setup data and the HII database.
#pragma once

#include "engine/forms/tables.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::engine {

// What a call of SendForm asks to be shown. With no handles, setup shows every form set.
struct FormRequest {
  std::vector<EFI_HII_HANDLE> handles;
  std::optional<EFI_GUID> form_set_guid;
  EFI_FORM_ID form_id = 0;  // The form set's first form, if 0.
  // The last that a driver's callback asked of the browser while the forms were shown, which the
  // caller hears of when SendForm returns.
  EFI_BROWSER_ACTION_REQUEST action = EFI_BROWSER_ACTION_REQUEST_NONE;
};

FormRequest& CurrentFormRequest();

// A form set that cannot be parsed is left out; that is no failure.
EFI_STATUS BuildSetupTables();

// Back to the setup data's own lists.
void FreeSetupTables();

}  // namespace vorn::engine
