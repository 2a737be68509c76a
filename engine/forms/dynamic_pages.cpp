#include "engine/forms/dynamic_pages.h"

#include "engine/core/flow_state.h"
#include "engine/forms/form_set_table.h"
#include "engine/forms/ports.h"
#include "engine/forms/ref_targets.h"
#include "engine/variables/refresh_groups.h"
#include "engine/variables/refresh_hold.h"
#include "engine/variables/setup_values.h"

namespace vorn::engine {
namespace {

struct ShownPageRemoval {
  std::optional<RemovedPage> page;
};

void RemovePage(PageInfo& page) {
  Port<PageObserver>().PageRemoved(page);
  if (page.page_id == Flow().shown_page_index()) {
    Global<ShownPageRemoval>().page = {page.handle, page.form_id};
  }
  FormSets().removed_pages.emplace(std::pair(page.handle, page.form_id), page.page_id);
  for (const auto& control : page.controls) control->handle = nullptr;
  page.handle = nullptr;
}

}  // namespace

EFI_STATUS AddHandlePages(EFI_HII_HANDLE handle, FormsPackage package) {
  if (!FormSets().built) return EFI_UNSUPPORTED;
  if (!package) package = GetFormPackage(handle);
  if (!package) return EFI_NOT_FOUND;

  const RefreshHold hold;
  RemoveHandlePages(handle);
  const size_t previous_count = Tables().variables.size();
  const EFI_STATUS status =
      ParseAndCountFormSet(*TRY(FormSets().Enter(handle, std::move(package))));
  ResolveRefTargets();
  JoinRefreshGroups(handle);
  StoreDynamicPageCount();
  Port<PageObserver>().RebindPageNodes();
  GrowVariableCaches(handle, previous_count);
  return status;
}

void RemoveHandlePages(EFI_HII_HANDLE handle) {
  FormSetInfo* form_set = FormSets().Find(handle);
  if (!form_set || !form_set->package) return;

  const RefreshHold hold;
  if (form_set->counted) --Tables().dynamic_page_count;
  *form_set = {.handle = handle};
  CloseRefreshEvents(handle);
  for (const auto& page : Tables().pages) {
    if (page->handle == handle) RemovePage(*page);
  }
  StoreDynamicPageCount();
}

EFI_STATUS CommitPageChanges() {
  if (!FormSets().built) return EFI_UNSUPPORTED;
  // The last user of an old record frees it, and the package with it.
  for (const auto& [form, page_id] : std::exchange(FormSets().removed_pages, {})) {
    Tables().pages[page_id] = std::make_shared<PageInfo>(PageInfo{.page_id = page_id});
  }
  return EFI_SUCCESS;
}

bool IsHandleHeld(EFI_HII_HANDLE handle) { return FormSets().Find(handle) != nullptr; }

std::optional<RemovedPage> TakeRemovedCurrentPage() {
  return std::exchange(Global<ShownPageRemoval>().page, std::nullopt);
}

}  // namespace vorn::engine
