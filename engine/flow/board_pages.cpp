#include "engine/flow/board_pages.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "platform/protocols/board_forms.h"

namespace vorn::engine {
namespace {

struct BoardForm {
  EFI_GUID form_set;
  EFI_FORM_ID form_id;

  constexpr bool operator==(const BoardForm&) const = default;
};

constexpr EFI_GUID kHelperFormSet = "941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid;

constexpr BoardForm kPagesWithoutTab[] = {
    {kBoardFormSetGuid, board_form::kTop},
    {kBoardFormSetGuid, board_form::kWithoutTab},
    {kHelperFormSet, 0},
};

}  // namespace

void PromoteBoardPages() {
  const SetupTables& tables = Tables();
  for (const auto& page : tables.pages) {
    if (page->form_set_index >= tables.form_set_guid_list.size()) continue;
    const BoardForm form{tables.form_set_guid_list[page->form_set_index].guid, page->form_id};
    if (form.form_set == kBoardFormSetGuid &&
        std::ranges::count(board_form::kTabs, form.form_id) != 0) {
      page->parent_page_id = kRootPage;
    }
    if (std::ranges::count(kPagesWithoutTab, form) != 0) {
      page->flags.Set(PageFlag::kLink);
      page->flags.Clear(PageFlag::kOtherDriver);
    }
  }
}

}  // namespace vorn::engine
