#include "engine/forms/tables.h"

#include "platform/base/global.h"

namespace vorn::engine {

SetupTables& Tables() { return Global<SetupTables>(); }

const SetupData& TheSetupData() { return Global<SetupData>(); }

void UseSetupData(SetupData data) {
  Global<SetupData>() = std::move(data);
  RestoreSetupDataTables();
}

void RestoreSetupDataTables() {
  const SetupData& data = TheSetupData();
  Tables() = {.variables = data.variables, .form_set_guid_list = data.form_set_guid_list};
  for (const ReadyMadePage& ready_made : data.pages) {
    PageInfo& page = *Tables().pages.emplace_back(std::make_shared<PageInfo>(ready_made.info));
    for (const ReadyMadeControl& control : ready_made.controls) {
      page.controls.push_back(std::make_shared<ControlInfo>(control.info));
    }
  }
}

std::shared_ptr<PageInfo> GetPageInfo(PageId page) {
  return page < Tables().pages.size() ? Tables().pages[page] : nullptr;
}

VariableInfo* GetVariableInfo(VariableIndex index) {
  auto& variables = Tables().variables;
  return ToUnderlying(index) < variables.size() ? &variables[ToUnderlying(index)] : nullptr;
}

bool IsModalPage(PageId page) {
  const auto info = GetPageInfo(page);
  return info && info->flags.Has(PageFlag::kModal);
}

}  // namespace vorn::engine
