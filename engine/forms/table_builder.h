// Makes the tables of one setup run from the setup data and the HII database.
#pragma once

#include "engine/forms/tables.h"

namespace vorn::engine {

// What a call of SendForm asks to be shown. With no handles, setup shows every form set.
struct FormRequest {
  std::vector<EFI_HII_HANDLE> handles;
  std::optional<EFI_GUID> form_set_guid;
};

FormRequest& CurrentFormRequest();

// A form set that cannot be parsed is left out; that is no failure.
EFI_STATUS BuildSetupTables();

// Back to the setup data's own lists.
void FreeSetupTables();

}  // namespace vorn::engine
