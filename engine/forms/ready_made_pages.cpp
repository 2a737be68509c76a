#include "engine/forms/ready_made_pages.h"

#include <algorithm>

#include "engine/forms/form_set_table.h"
#include "engine/forms/ifr/accessors.h"
#include "engine/forms/table_services.h"
#include "platform/protocols/board_forms.h"

namespace vorn::engine {
namespace {

FormSetGuidRecord IdentityOf(const PageInfo& page) {
  const auto& records = TheSetupData().form_set_guid_list;
  return page.form_set_index < records.size() ? records[page.form_set_index] : FormSetGuidRecord{};
}

FormSetInfo* FindFormSetByForm(const PageInfo& page) {
  for (FormSetInfo& entry : FormSets().entries) {
    if (entry.header.identity == IdentityOf(page) && entry.header.HasForm(page.form_id))
      return &entry;
  }
  return nullptr;
}

bool IsStale(const FormSetInfo& form_set) {
  const SetupData& data = TheSetupData();
  for (size_t k = 0; k < data.package_length_table.size() && k + 1 < data.form_set_guid_list.size();
       ++k) {
    if (data.form_set_guid_list[k + 1] == form_set.header.identity &&
        data.package_length_table[k] != form_set.package->size()) {
      return true;
    }
  }
  return false;
}

void BindControl(ControlInfo& control, const ReadyMadeControl& source,
                 const FormSetInfo& form_set) {
  const ByteReader package(*form_set.package);
  control.handle = form_set.handle;
  control.package = form_set.package;
  if (source.opcode_offset != 0) control.opcode = package.From(source.opcode_offset).ValueOr({});
  if (source.condition_offset != 0) {
    control.condition = package.From(source.opcode_offset + source.condition_offset).ValueOr({});
  }
  if (Opcode(control.opcode).Is(EFI_IFR_CHECKBOX_OP)) {
    control.type = GetCheckboxControlType(control.opcode);
  }
  VariableInfo* variable = GetVariableInfo(control.variable_index);
  if (variable && !variable->handle) variable->handle = form_set.handle;
}

// Without a form set the page has no handle, and its controls no opcodes.
PageInfo& AppendPage(const ReadyMadePage& source, const FormSetInfo* form_set) {
  PageInfo& page = *Tables().pages.emplace_back(std::make_shared<PageInfo>(source.info));
  page.page_id = static_cast<PageId>(Tables().pages.size() - 1);
  page.handle = form_set ? form_set->handle : nullptr;
  page.controls.reserve(source.controls.size());
  for (const ReadyMadeControl& ready_made : source.controls) {
    ControlInfo& control =
        *page.controls.emplace_back(std::make_shared<ControlInfo>(ready_made.info));
    control.page_id = page.page_id;
    if (form_set) BindControl(control, ready_made, *form_set);
  }
  return page;
}

// The root page's own links take their texts from the form sets of the top pages.
void BindRootLinks(std::span<const ReadyMadePage> sources) {
  const ReadyMadePage& root = sources.front();
  size_t next_link = 0;
  for (const ReadyMadePage& source : sources.subspan(1)) {
    if (source.info.parent_page_id != kRootPage) continue;
    // Every top page has its link, so a form set that is missing takes its own with it and
    // leaves the others' links to their own form sets.
    const size_t link = next_link++;
    const FormSetInfo* form_set = FindFormSetByForm(source.info);
    if (!form_set) continue;
    for (size_t i = 0; i < root.controls.size(); ++i) {
      ControlInfo& control = *GetPageInfo(kRootPage)->controls[i];
      control.flags.Clear(ControlFlag::kVisible);
      if (root.controls[i].opcode_offset == RootLinkOffset(link)) {
        control.package = MakeLinkOpcode(form_set->header.title, form_set->header.help);
        control.opcode = *control.package;
        control.handle = form_set->handle;
      } else if (control.type == ControlType::kNone) {
        control.handle = form_set->handle;
      }
    }
  }
}

bool IsTabPage(const PageInfo& page) {
  return IdentityOf(page).guid == kBoardFormSetGuid &&
         std::ranges::find(board_form::kTabs, page.form_id) != std::end(board_form::kTabs);
}

// Pages that were dropped or parsed afresh have moved the ids that the kept ones name.
// `kept[i]` is what became of the setup data's page i, and null if it was stale.
void Renumber(std::span<const ReadyMadePage> sources, std::span<PageInfo* const> kept) {
  const auto now = [&](PageId before, PageId if_gone) {
    if (before >= kept.size()) return if_gone;
    if (kept[before]) return kept[before]->page_id;
    const PageInfo& stale = sources[before].info;
    return FindPageOfFormSetForm(IdentityOf(stale).guid, stale.form_id).ValueOr(if_gone);
  };
  for (size_t i = 0; i < kept.size(); ++i) {
    if (!kept[i]) continue;
    kept[i]->parent_page_id = now(kept[i]->parent_page_id, kRootPage);
    for (const auto& control : std::span(kept[i]->controls).first(sources[i].controls.size())) {
      control->destination_page_id = now(control->destination_page_id, kNoPage);
    }
  }
}

}  // namespace

void AddReadyMadePages() {
  const std::span<const ReadyMadePage> sources = TheSetupData().pages;
  if (sources.empty()) {
    AppendPage({}, nullptr);
    return;
  }
  std::vector<PageInfo*> kept{&AppendPage(sources.front(), nullptr)};
  BindRootLinks(sources);
  for (const ReadyMadePage& source : sources.subspan(1)) {
    FormSetInfo* form_set = FindFormSetByForm(source.info);
    if (form_set && IsStale(*form_set)) {
      // A form set that does not parse has no pages to keep.
      if (!form_set->built) IgnoreError(ParseFormSet(*form_set));
      kept.push_back(nullptr);
      continue;
    }
    if (form_set) form_set->built = true;
    const PageInfo& page = *kept.emplace_back(&AppendPage(source, form_set));
    if (IsTabPage(page)) AddRootLink(page.handle, page.page_id, MakeLinkOpcode(page.title_id, 0));
  }
  Renumber(sources, kept);
}

}  // namespace vorn::engine
