#include "engine/variables/setup_values.h"

#include "engine/forms/dynamic_pages.h"
#include "engine/forms/table_builder.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "engine/variables/defaults.h"
#include "engine/variables/ports.h"
#include "engine/variables/refresh_hold.h"
#include "engine/variables/variable_storage.h"
#include "platform/hardware/profile.h"
#include "platform/protocols/password_variable.h"

namespace vorn::engine {
namespace {

void StoreWholePasswordVariable() {
  constexpr VariableIndex kIndex = VariableIndex::kPasswords;
  if (ReadVariableByIndex(kIndex).ValueOr({}).size() >= sizeof(PasswordVariable)) return;
  Bytes value = GetCachedVariable(kIndex);
  value.resize(sizeof(PasswordVariable));
  // The password variable is laid again at the next start.
  IgnoreError(WriteVariableByIndex(kIndex, value));
  Variables().std_defaults_cache.RefreshCacheEntry(kIndex);
  Variables().mfg_defaults_cache.RefreshCacheEntry(kIndex);
}

// Gives those that have no stored value.
std::vector<VariableIndex> LoadNewVariables(size_t previous_count) {
  std::vector<VariableIndex> unstored;
  for (const VariableIndex index : AllVariables()) {
    if (ToUnderlying(index) < previous_count) continue;
    Variables().cache.Replace(index, {});
    const Bytes value = ReadVariableByIndex(index).ValueOr({});
    if (value.empty()) unstored.push_back(index);
    if (!value.empty()) Variables().cache.TakeStored(index, value);
    Variables().std_defaults_cache.Replace(index, value);
    Variables().mfg_defaults_cache.Replace(index, value);
  }
  return unstored;
}

PageId PageInPlaceOf(const RemovedPage& removed) {
  for (const auto& page : LivePages()) {
    if (page->handle == removed.handle && page->form_id == removed.form_id) return page->page_id;
  }
  return Tables().driver_forms_page_id;
}

}  // namespace

EFI_STATUS OpenSetupValues() {
  const RefreshHold hold;
  const ScopeExit free_snapshot(FreeVariableSnapshot);
  TRY(BuildSetupTables());
  hardware::ProfileMark("setup tables built");
  SendActionToInteractiveControls(EngineAction::kFormOpen);
  hardware::ProfileMark("drivers told the forms open");
  {
    const SingleStorageReading reading;
    TRY(BuildDefaultsCaches());
    TRY(InitVariableCache(&Variables().std_defaults_cache));
  }
  hardware::ProfileMark("defaults read");
  SendActionToInteractiveControls(EngineAction::kRetrieve);
  hardware::ProfileMark("drivers asked for their values");
  return EFI_SUCCESS;
}

EFI_STATUS PrepareSetupRun() {
  TRY(OpenSetupValues());
  StoreWholePasswordVariable();
  return EFI_SUCCESS;
}

void GrowVariableCaches(EFI_HII_HANDLE handle, size_t previous_count) {
  const RefreshHold hold;
  const std::vector<VariableIndex> unstored = LoadNewVariables(previous_count);
  auto pages = LivePages();
  std::erase_if(pages, [&](const auto& page) {
    return page->handle != handle || page->page_id == kRootPage;
  });

  // A page's conditions can test questions of the pages after it, so all values come first.
  for (const auto& page : pages) {
    if (page->flags.Has(PageFlag::kOtherDriver) && page->parent_page_id == kRootPage) {
      page->parent_page_id = Tables().driver_forms_page_id;
    }
    ApplyPageDefaults(*page, unstored);
  }
  SetupPagesPort& front_end = Port<SetupPagesPort>();
  for (const auto& page : pages) front_end.BuildSetupPageNodes(page->page_id);
  if (const auto removed = TakeRemovedCurrentPage())
    front_end.ShowSetupPage(PageInPlaceOf(*removed));
}

}  // namespace vorn::engine
