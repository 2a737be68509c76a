#include "engine/forms/form_set_table.h"

#include <algorithm>

#include "engine/forms/ifr/parser.h"
#include "engine/forms/table_builder.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/conditions.h"
#include "engine/variables/refresh_groups.h"
#include "engine/variables/storage_route.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/global.h"
#include "platform/protocols/setup_variables.h"

namespace vorn::engine {
namespace {

// A form that comes back keeps its id, whatever it holds now, so whatever leads to it stays right
// and no link needs to be pointed elsewhere.
std::optional<PageId> ReuseRemovedPage(EFI_HII_HANDLE handle, EFI_FORM_ID form_id) {
  auto& removed = FormSets().removed_pages;
  const auto earlier = removed.find({handle, form_id});
  if (earlier == removed.end()) return std::nullopt;
  return removed.extract(earlier).mapped();
}

// The old record goes with its last user.
void OverwriteRemovedPage(std::shared_ptr<PageInfo> page) {
  Tables().pages[page->page_id] = std::move(page);
}

void AppendPageRecord(std::shared_ptr<PageInfo> page) {
  if (page->page_id < Tables().pages.size()) return OverwriteRemovedPage(std::move(page));
  Tables().pages.push_back(std::move(page));
}

class TablesHost : public ParserHost {
 public:
  explicit TablesHost(EFI_HII_HANDLE handle) : handle_(handle) {}

  Result<std::u16string> Text(EFI_STRING_ID id) override { return GetHiiString(handle_, id); }

  Result<PageId> TakePageId(EFI_FORM_ID form_id) override {
    if (const auto earlier = ReuseRemovedPage(handle_, form_id)) return *earlier;
    if (next_page_id_ >= kNoPage) return EFI_OUT_OF_RESOURCES;
    return static_cast<PageId>(next_page_id_++);
  }

  bool IsShared(VariableIndex index, const VariableInfo& variable) override {
    return IsDirectNvramVariable(index, variable);
  }

  void LimitReached(TableLimit limit) override {
    // The table stops at its limit whether or not the box could be shown.
    IgnoreError(ShowUnrecoverableError(limit == TableLimit::kVariables
                                           ? u"Reached DOV Maximum supported variables"
                                           : u"Reached DOV Maximum supported Controls"));
  }

 private:
  EFI_HII_HANDLE handle_;
  size_t next_page_id_ = Tables().pages.size();
};

bool IsDriverHealth(const FormSetHeader& header) {
  return header.class_guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID ||
         header.identity.guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

bool IsListedInSetupData(const EFI_GUID& guid) {
  const SetupData& data = TheSetupData();
  return std::ranges::any_of(data.pages, [&](const ReadyMadePage& page) {
    const size_t index = page.info.form_set_index;
    return index < data.form_set_guid_list.size() && data.form_set_guid_list[index].guid == guid;
  });
}

uint16_t AppendFormSetGuidRecord(const FormSetGuidRecord& identity) {
  Tables().form_set_guid_list.push_back(identity);
  return static_cast<uint16_t>(Tables().form_set_guid_list.size() - 1);
}

uint16_t FindFormSetGuidIndex(const FormSetGuidRecord& identity) {
  const auto& records = Tables().form_set_guid_list;
  const auto found = std::ranges::find(records, identity);
  if (found == records.end()) return AppendFormSetGuidRecord(identity);
  return static_cast<uint16_t>(found - records.begin());
}

std::optional<VariableIndex> FindSetupNamedVariable(const EFI_GUID& guid) {
  const auto& variables = Tables().variables;
  const auto found = std::ranges::find_if(variables, [&](const VariableInfo& variable) {
    return variable.guid == guid && (variable.name == u"Setup" || variable.name == u"setup");
  });
  if (found == variables.end()) return std::nullopt;
  return static_cast<VariableIndex>(found - variables.begin());
}

// Another driver's form set hangs under the board's pages, unless SendForm asked for it.
void PlaceForeignTopPage(PageInfo& page, const FormSetHeader& header) {
  const FormRequest& request = CurrentFormRequest();
  const bool has_own_way_in =
      IsDriverHealth(header) || header.identity.guid == EFI_HII_USER_CREDENTIAL_FORMSET_GUID;
  page.title_id = header.title;
  if (!request.handles.empty()) {
    const bool wanted =
        request.form_set_guid ? *request.form_set_guid == header.identity.guid : !has_own_way_in;
    page.flags.Set(PageFlag::kLink, !wanted);
    return;
  }
  page.flags.Set(PageFlag::kLink);
  if (has_own_way_in) return;
  page.flags.Set(PageFlag::kOtherDriver);
  page.parent_page_id = Tables().driver_forms_page_id;
}

bool HasRootLink(EFI_HII_HANDLE handle, PageId destination) {
  return std::ranges::any_of(GetPageInfo(kRootPage)->controls, [&](const auto& link) {
    return link->handle == handle && link->destination_page_id == destination &&
           link->opcode.empty();
  });
}

}  // namespace

FormSetTable& FormSets() { return Global<FormSetTable>(); }

FormSetInfo* FormSetTable::Find(EFI_HII_HANDLE handle) {
  const auto entry = std::ranges::find(entries, handle, &FormSetInfo::handle);
  return entry == entries.end() ? nullptr : &*entry;
}

Result<FormSetInfo*> FormSetTable::Enter(EFI_HII_HANDLE handle, FormsPackage package) {
  if (!package) return EFI_NOT_FOUND;
  FormSetHeader header = TRY(ReadFormSetHeader(*package));
  FormSetInfo* entry = Find(handle);
  if (!entry) entry = &entries.emplace_back();
  *entry = {handle, std::move(package), std::move(header)};
  return entry;
}

EFI_STATUS ParseFormSet(FormSetInfo& form_set) {
  const FormSetHeader& header = form_set.header;
  form_set.built = true;
  // A form set that SendForm names is shown whatever its class: its driver chose it.
  const bool sent = std::ranges::count(CurrentFormRequest().handles, form_set.handle) != 0;
  if (!sent && header.class_guid != EFI_HII_PLATFORM_SETUP_FORMSET_GUID &&
      header.class_guid != EFI_HII_DRIVER_HEALTH_FORMSET_GUID) {
    return EFI_ABORTED;
  }
  TablesHost host(form_set.handle);
  if (!FindSetupNamedVariable(header.identity.guid)) {
    AppendVariableRecord(
        Tables().variables,
        {.guid = header.identity.guid, .name = u"Setup", .attributes = uefi::kPersistentRunTime},
        host);
  }
  const PageList pages =
      TRY(ParseForms({form_set.handle, form_set.package}, Tables().variables, host));
  if (pages.empty()) return EFI_NOT_FOUND;

  const uint16_t form_set_index = FindFormSetGuidIndex(header.identity);
  for (const auto& page : pages) {
    page->form_set_index = form_set_index;
    AppendPageRecord(page);
  }
  PageInfo& top = *pages.front();
  if (!IsListedInSetupData(header.identity.guid)) PlaceForeignTopPage(top, header);
  if (!HasRootLink(form_set.handle, top.page_id))
    AddRootLink(form_set.handle, top.page_id, nullptr);
  return IsDriverHealth(header) ? EFI_ABORTED : EFI_SUCCESS;
}

EFI_STATUS ParseAndCountFormSet(FormSetInfo& form_set) {
  TRY(ParseFormSet(form_set));
  // The count is the number of rows that lead to other drivers.
  form_set.counted = !IsListedInSetupData(form_set.header.identity.guid);
  if (form_set.counted) ++Tables().dynamic_page_count;
  return EFI_SUCCESS;
}

void StoreDynamicPageCount() {
  // Only the text setup's page count reads it, and it counts again when it is missing.
  IgnoreError(uefi::SetVariable(kDynamicPageCountVariable, uefi::kVolatileBootTime,
                                AsBytes(Tables().dynamic_page_count)));
  RefreshCachedVariable(VariableIndex::kDynamicPageCount);
}

void AddRootLink(EFI_HII_HANDLE handle, PageId destination, const FormsPackage& opcode) {
  // The root page's first control is the blank between links. The eighth link stands apart.
  constexpr size_t kLinksBeforeGap = 7;
  auto& controls = GetPageInfo(kRootPage)->controls;
  const auto blank = controls.empty() ? std::make_shared<ControlInfo>() : controls.front();
  controls.push_back(blank);
  if (FormSets().root_link_count++ == kLinksBeforeGap) controls.push_back(blank);
  controls.push_back(std::make_shared<ControlInfo>(ControlInfo{
      .handle = handle,
      .type = ControlType::kRef,
      .flags = ControlFlag::kVisible,
      .destination_page_id = destination,
      .opcode = opcode ? ByteSpan(*opcode) : ByteSpan(),
      .package = opcode,
  }));
}

FormsPackage MakeLinkOpcode(EFI_STRING_ID prompt, EFI_STRING_ID help) {
  constexpr uint8_t kLength = offsetof(EFI_IFR_REF, QuestionId);
  const EFI_IFR_REF ref{.Header = {EFI_IFR_REF_OP, kLength}, .Question = {{prompt, help}}};
  return std::make_shared<const Bytes>(ToBytes(AsBytes(ref).first(kLength)));
}

void JoinRefreshGroups(EFI_HII_HANDLE handle) {
  for (const auto& page : Tables().pages) {
    if (page->handle != handle) continue;
    for (const auto& control : page->controls) {
      if (!control->flags.Has(ControlFlag::kInRefreshGroup)) continue;
      const Opcode group = Opcode(control->opcode).FindInScope(EFI_IFR_REFRESH_ID_OP);
      // A control without its event is refreshed with the page instead.
      IgnoreError(AddRefreshEvent(*control, group.As<EFI_IFR_REFRESH_ID>().RefreshEventGroupId));
    }
  }
}

}  // namespace vorn::engine
