#include "frontend/menu/page_lookup.h"

#include "engine/core/flow_state.h"
#include "engine/forms/ifr/opcode.h"
#include "engine/forms/table_services.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "platform/protocols/board_forms.h"

namespace vorn::frontend {
namespace {

bool IsBoardPage(const engine::PageInfo& page) {
  return engine::FormSetGuidOf(page) == kBoardFormSetGuid;
}

template <typename Predicate>
PagePtr FindLivePage(Predicate matches) {
  for (auto& page : engine::LivePages()) {
    if (matches(*page)) return page;
  }
  return nullptr;
}

constexpr EFI_GUID kBootFlowFormSetGuid = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid;
constexpr EFI_FORM_ID kBootFlowForm = 1;

// A page always lies below one with a lower id, so a walk up ends; the bound guards against
// tables that say otherwise.
constexpr size_t kDeepestPath = 64;

}  // namespace

PagePtr FindPageByFormId(EFI_FORM_ID form_id) {
  return FindLivePage(
      [&](const engine::PageInfo& page) { return page.form_id == form_id && !IsBoardPage(page); });
}

PagePtr FindPageByFormIdAndGuid(EFI_FORM_ID form_id, const EFI_GUID& form_set) {
  return FindLivePage([&](const engine::PageInfo& page) {
    return page.form_id == form_id && engine::FormSetGuidOf(page) == form_set;
  });
}

PagePtr FindBoardPage(EFI_FORM_ID form_id) {
  return FindLivePage(
      [&](const engine::PageInfo& page) { return page.form_id == form_id && IsBoardPage(page); });
}

PagePtr FindPageByPageId(PageId id) {
  PagePtr page = engine::GetPageInfo(id);
  return page && page->handle ? page : nullptr;
}

EFI_FORM_ID BoardFormIdOf(const engine::PageInfo& page) {
  return IsBoardPage(page) ? page.form_id : 0;
}

bool IsBootFlowOnlyPage(const engine::PageInfo& page) {
  return page.form_id == kBootFlowForm && engine::FormSetGuidOf(page) == kBootFlowFormSetGuid &&
         engine::Flow().start_page_id() == kRootPage;
}

bool IsTopLevelPage(const engine::PageInfo& page) {
  if (page.parent_page_id == kRootPage || page.parent_page_id == kNoPage) return true;
  const PagePtr parent = FindPageByPageId(page.parent_page_id);
  return !parent || BoardFormIdOf(*parent) == board_form::kTop;
}

std::vector<PagePtr> GetPagePath(PageId id) {
  std::vector<PagePtr> path;
  for (PagePtr page = FindPageByPageId(id); page && path.size() < kDeepestPath;
       page = FindPageByPageId(page->parent_page_id)) {
    path.insert(path.begin(), page);
    if (IsTopLevelPage(*page)) break;
  }
  return path;
}

ControlPtr FindControlByKeys(const engine::PageInfo& page, uint16_t key,
                             uint16_t skipped_opcode_count) {
  for (const ControlPtr& control : page.controls) {
    if (control->key == key && control->skipped_opcode_count == skipped_opcode_count)
      return control;
  }
  return nullptr;
}

std::u16string GetPageTitle(const engine::PageInfo& page) {
  return engine::HiiText(page.handle, page.title_id);
}

std::u16string GetControlPrompt(const engine::ControlInfo& control) {
  return engine::HiiText(control.handle, control.prompt_id);
}

std::u16string GetControlHelp(const engine::ControlInfo& control) {
  return engine::HiiText(control.handle, control.help_id);
}

}  // namespace vorn::frontend
