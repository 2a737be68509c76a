#include "engine/flow/form_browser.h"

#include "engine/core/flow_state.h"
#include "engine/core/notice_box.h"
#include "engine/flow/ports.h"
#include "engine/flow/post_flow.h"
#include "engine/forms/forms_package.h"
#include "engine/forms/table_builder.h"
#include "engine/variables/config_routing.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/hii_notifications.h"
#include "engine/variables/ports.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/text.h"
#include "platform/uefi/config_string.h"
#include "platform/uefi/console.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::engine {
namespace {

EFI_STATUS ShowForms(std::span<const EFI_HII_HANDLE> handles, const EFI_GUID* form_set_guid,
                     EFI_FORM_ID form_id, EFI_BROWSER_ACTION_REQUEST* action_request) {
  PostScreenPort& post_screen = Port<PostScreenPort>();
  post_screen.EnsurePostScreen();

  FormRequest request{.form_id = form_id};
  if (form_set_guid) request.form_set_guid = *form_set_guid;
  for (const EFI_HII_HANDLE handle : handles) {
    if (GetFormPackage(handle)) request.handles.push_back(handle);
  }
  if (request.handles.empty()) return EFI_NOT_FOUND;

  if (!Variables().has_cache) FreeVariableSnapshot();
  TRY(EnsureVariableCache());
  const uefi::ApplicationTpl level;
  post_screen.PrepareLanguages();
  // Keys pressed before setup would only be stale anyway.
  if (const auto keyboard = uefi::TextInput::Console()) keyboard.Reset();

  const ScopedValue shown(CurrentFormRequest(), std::move(request));
  const bool asked = Flow().enter_setup_request();
  const ScopeExit restore_request([asked] { Flow().RestoreSetupRequest(asked); });
  post_screen.StopPostKeyTimer();
  const EFI_STATUS status = RunSetupUi();
  if (action_request) *action_request = CurrentFormRequest().action;
  return status;
}

EFI_STATUS SendForm(EFI_FORM_BROWSER2_PROTOCOL*, const EFI_HII_HANDLE* handles, size_t count,
                    const EFI_GUID* form_set_guid, EFI_FORM_ID form_id, const void*,
                    EFI_BROWSER_ACTION_REQUEST* action_request) {
  if (Flow().in_setup_flag()) {
    ShowNoticeBox(u"SendForm Unsupported",
                  u"SendForm Not supported Nestedly or from Valid Setup Context!");
    return EFI_UNSUPPORTED;
  }
  if (action_request) *action_request = EFI_BROWSER_ACTION_REQUEST_NONE;
  const EFI_STATUS status =
      handles && count > 0 ? ShowForms({handles, count}, form_set_guid, form_id, action_request)
                           : EFI_INVALID_PARAMETER;
  DropHiiNotifications();
  FreeVariableSnapshot();
  return status;
}

// Two instances of one driver have the same varstores. The one that is being called wins.
Result<VariableIndex> FindBufferVariable(const EFI_GUID& guid, const char16_t* name) {
  Result<VariableIndex> found = EFI_NOT_FOUND;
  for (const VariableIndex index : AllVariables()) {
    const VariableInfo& variable = *GetVariableInfo(index);
    if (variable.flags.Has({VariableFlag::kEfiVarStore, VariableFlag::kNameValue})) continue;
    if (!name || variable.guid != guid || variable.name != name) continue;
    if (variable.handle == DriverCalls().top().handle) return index;
    found = index;
  }
  return found;
}

// The blocks of the whole value, without the header.
Result<std::u16string> ExportVariableConfig(const std::u16string& header, ByteSpan value) {
  auto* routing = TRY(LocateConfigRouting());
  std::u16string request = header;
  uefi::AppendOffsetWidth(request, 0, value.size());
  const std::u16string text = TRY(uefi::BlockToConfig(*routing, request, value));
  if (text.size() <= header.size()) return EFI_NOT_FOUND;
  return text.substr(header.size() + 1);
}

EFI_STATUS HandOver(std::u16string_view text, size_t& size, char16_t* results) {
  const size_t needed = (text.size() + 1) * sizeof(char16_t);
  if (std::exchange(size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  CopyTerminated<char16_t>({results, text.size() + 1}, text);
  return EFI_SUCCESS;
}

EFI_STATUS BrowserCallback(EFI_FORM_BROWSER2_PROTOCOL*, size_t* size, char16_t* results,
                           BOOLEAN retrieve, const EFI_GUID* guid, const char16_t* name) {
  if (!DriverCalls().driver_call_flag && !DriverCalls().in_callback_flag) return EFI_UNSUPPORTED;
  if (!size || (*size != 0 && !results)) return EFI_INVALID_PARAMETER;

  const VariableIndex index =
      guid ? TRY(FindBufferVariable(*guid, name)) : DriverCalls().top().variable_index;
  const VariableInfo* variable = GetVariableInfo(index);
  if (!variable) return EFI_SUCCESS;
  if (variable->flags.Has(VariableFlag::kEfiVarStore)) return EFI_INVALID_PARAMETER;

  const Bytes value = GetCachedVariable(index);
  if (value.empty()) return EFI_SUCCESS;
  const uefi::ConfigHeader header = TRY(MakeConfigHeader(*variable));
  if (variable->flags.Has(VariableFlag::kNameValue)) return EFI_UNSUPPORTED;
  if (retrieve) return HandOver(TRY(ExportVariableConfig(header, value)), *size, results);

  const Bytes changed = TRY(uefi::ImportVariableConfig(value, TextOrEmpty(results)));
  if (index == VariableIndex::kLegacyDevOrder && !Port<LoadOptionsPort>().CurrentLegacyGroup()) {
    return EFI_SUCCESS;
  }
  return SetVariableValue(index, 0, changed);
}

struct BrowserState {
  EFI_FORM_BROWSER2_PROTOCOL interface{SendForm, BrowserCallback};
};

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL& FormBrowser() { return Global<BrowserState>().interface; }

void UninstallOtherFormBrowser() {
  using Browser = EFI_FORM_BROWSER2_PROTOCOL;
  const std::vector<EFI_HANDLE> handles = uefi::HandlesWith<Browser>();
  if (handles.empty()) return;
  // The other browser stays, and ours is installed beside it.
  IgnoreError(uefi::UninstallInterface(handles.front(), Browser::kGuid,
                                       uefi::ProtocolOn<Browser>(handles.front())));
}

}  // namespace vorn::engine
