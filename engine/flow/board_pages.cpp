#include "engine/flow/board_pages.h"

#include <algorithm>

#include "engine/forms/tables.h"

namespace vorn::engine {
namespace {

struct BoardForm {
  EFI_GUID form_set;
  EFI_FORM_ID form_id;

  constexpr bool operator==(const BoardForm&) const = default;
};

constexpr EFI_GUID kBoardFormSet = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
constexpr EFI_GUID kHelperFormSet = "941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid;

constexpr BoardForm kTopPages[] = {
    {kBoardFormSet, 10003}, {kBoardFormSet, 10004}, {kBoardFormSet, 10009}, {kBoardFormSet, 10010},
    {kBoardFormSet, 10013}, {kBoardFormSet, 10015}, {kBoardFormSet, 10017}, {kBoardFormSet, 10018},
};

constexpr BoardForm kPagesWithoutTab[] = {
    {kBoardFormSet, 10001},
    {kBoardFormSet, 10019},
    {kHelperFormSet, 0},
};

}  // namespace

void PromoteBoardPages() {
  const SetupTables& tables = Tables();
  for (const auto& page : tables.pages) {
    if (page->form_set_index >= tables.form_sets.size()) continue;
    const BoardForm form{tables.form_sets[page->form_set_index].guid, page->form_id};
    if (std::ranges::count(kTopPages, form) != 0) page->parent_page_id = kRootPage;
    if (std::ranges::count(kPagesWithoutTab, form) != 0) {
      page->flags.Set(PageFlag::kLink);
      page->flags.Clear(PageFlag::kOtherDriver);
    }
  }
}

}  // namespace vorn::engine
