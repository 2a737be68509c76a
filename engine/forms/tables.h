// The engine's working tables. They hold the setup data's own lists until a setup run builds
// them from the HII database, and again afterwards.
#pragma once

#include "engine/forms/setup_data.h"

namespace vorn::engine {

struct SetupTables {
  std::vector<std::shared_ptr<PageInfo>> pages;       // By PageId.
  std::vector<VariableInfo> variables;                // By VariableIndex.
  std::vector<FormSetGuidRecord> form_set_guid_list;  // By a page's form_set_index.

  // The page whose rows lead to other drivers' form sets. The front end sets it.
  PageId driver_forms_page_id = kRootPage;
  // How many form sets were parsed from IFR.
  uint64_t dynamic_page_count = 0;
};

SetupTables& Tables();
const SetupData& TheSetupData();

// Keeps the setup data for the driver's life and fills the tables from it.
void UseSetupData(SetupData data);
void RestoreSetupDataTables();

// These give null for an index beyond the table. A build may move the variables.
std::shared_ptr<PageInfo> GetPageInfo(PageId page);
VariableInfo* GetVariableInfo(VariableIndex index);

bool IsModalPage(PageId page);

}  // namespace vorn::engine
