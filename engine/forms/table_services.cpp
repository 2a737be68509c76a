#include "engine/forms/table_services.h"

#include <algorithm>

#include "engine/forms/form_set_table.h"
#include "engine/forms/questions.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/text_measure.h"
#include "engine/variables/conditions.h"
#include "engine/variables/variable_cache.h"

namespace vorn::engine {
namespace {

EFI_STATUS ApplyDefaultId(const ControlInfo& control, uint16_t default_id) {
  const uint16_t offset = GetQuestionOffset(control);
  if (control.flags.Has(ControlFlag::kComputedDefault)) {
    const Bytes value = TRY(EvaluateDefaultExpression(control));
    if (default_id == EFI_HII_DEFAULT_CLASS_MANUFACTURING) {
      TRY(Variables().std_defaults_cache.Write(control.variable_index, offset, value));
    }
    return SetVariableValue(control.variable_index, offset, value);
  }
  for (const auto& [id, value] : control.id_defaults) {
    if (id == default_id) TRY(SetVariableValue(control.variable_index, offset, value));
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ApplyDefaultIdToPage(const ControlInfo& control, uint16_t default_id) {
  const auto page = GetPageInfo(control.page_id);
  if (!page || !page->handle) return EFI_UNSUPPORTED;
  FirstError error;
  for (const auto& other : page->controls) {
    if (IsQuestion(other->opcode)) error.Note(ApplyDefaultId(*other, default_id));
  }
  return error.status();
}

EFI_GUID FormSetGuidOf(const PageInfo& page) {
  const auto& records = Tables().form_set_guid_list;
  return page.form_set_index < records.size() ? records[page.form_set_index].guid : EFI_GUID{};
}

Result<PageId> FindPageOfFormSetForm(const EFI_GUID& form_set, EFI_FORM_ID form_id) {
  for (const auto& page : Tables().pages) {
    if (page->handle && page->form_id == form_id && FormSetGuidOf(*page) == form_set) {
      return page->page_id;
    }
  }
  return EFI_NOT_FOUND;
}

Result<PageId> FindFormSetFirstPage(const EFI_GUID& form_set) {
  for (const auto& page : Tables().pages) {
    if (page->handle && FormSetGuidOf(*page) == form_set) return page->page_id;
  }
  return EFI_INVALID_PARAMETER;
}

Result<VariableIndex> FindVariableOfVarStore(uint16_t var_store_id, const ControlInfo& control) {
  const auto& variables = Tables().variables;
  const auto found = std::ranges::find_if(variables, [&](const VariableInfo& variable) {
    return variable.handle == control.handle && variable.var_store_id == var_store_id;
  });
  if (found == variables.end() || !control.handle) return EFI_NOT_FOUND;
  return static_cast<VariableIndex>(found - variables.begin());
}

Result<TitleAndHelp> GetFormSetTitleAndHelp(EFI_HII_HANDLE handle) {
  const FormSetInfo* form_set = FormSets().Find(handle);
  if (!form_set || !form_set->package) return EFI_INVALID_PARAMETER;
  return TitleAndHelp{form_set->header.title, form_set->header.help};
}

size_t GetTokenDisplayWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return GetStringCellWidth(HiiText(handle, id));
}

size_t GetTokenMaxLineWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  constexpr std::u16string_view kLineBreak = u"\r\n";
  const std::u16string text = HiiText(handle, id);
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(kLineBreak, start), text.size());
    widest = std::max(widest, GetStringCellWidth(text.substr(start, end - start)));
    start = end + kLineBreak.size();
  }
  return widest;
}

}  // namespace vorn::engine
