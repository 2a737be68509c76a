#include "tests/engine/support/test_driver.h"

#include "engine/strings/hii_strings.h"
#include "platform/uefi/config_string.h"
#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

using Text = std::u16string_view;

// What follows the header and its '&'.
Text BodyOf(Text text) { return text.substr(text.find(u'&', text.find(u"&PATH=") + 1) + 1); }

}  // namespace

TestDriver::TestDriver(const tools::forms::FormSet& form_set)
    : EFI_HII_CONFIG_ACCESS_PROTOCOL{uefi::Method<&TestDriver::Extract>,
                                     uefi::Method<&TestDriver::Route>,
                                     uefi::Method<&TestDriver::Answer>},
      compiled_(Compile(form_set)),
      path_(uefi::DevicePath().With(DevicePathKind::kHardwareVendor, AsBytes(form_set.guid))),
      path_installation_(*uefi::Installation::Make(EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.get())),
      installation_(
          *uefi::Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(*this, path_installation_.handle())),
      forms_(*uefi::PackageList::Register(compiled_.PackageList(), path_installation_.handle())) {
  for (const tools::forms::VarStore& store : compiled_.var_stores) {
    if (store.kind != tools::forms::StoreKind::kBuffer) continue;
    buffers[std::u16string(store.name)].resize(store.size);
  }
}

void TestDriver::UpdateForms(const tools::forms::FormSet& form_set) {
  compiled_ = Compile(form_set);
  VORN_ASSERT(forms_.Update(compiled_.PackageList()) == EFI_SUCCESS);
}

std::vector<EFI_BROWSER_ACTION> TestDriver::TakeActions() {
  std::vector<EFI_BROWSER_ACTION> actions;
  for (const DriverCall& call : std::exchange(calls, {})) actions.push_back(call.action);
  return actions;
}

Text TestDriver::NameOf(const tools::forms::VarStore& store) const {
  const auto own = answers_as.find(std::u16string(store.name));
  return own == answers_as.end() ? store.name : Text(own->second);
}

Bytes* TestDriver::BufferFor(Text text) {
  for (const tools::forms::VarStore& store : compiled_.var_stores) {
    const auto buffer = buffers.find(std::u16string(store.name));
    if (buffer != buffers.end() && uefi::IsConfigFor(text, store.guid, NameOf(store))) {
      return &buffer->second;
    }
  }
  return nullptr;
}

EFI_STATUS TestDriver::ExtractAll(char16_t** results) {
  auto* routing = uefi::Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  std::u16string all;
  for (const tools::forms::VarStore& store : compiled_.var_stores) {
    const auto buffer = buffers.find(std::u16string(store.name));
    if (buffer == buffers.end()) continue;
    std::u16string request = uefi::BuildConfigHeader(store.guid, NameOf(store), path_);
    uefi::AppendOffsetWidth(request, 0, buffer->second.size());
    char16_t* answer = nullptr;
    const char16_t* progress = nullptr;
    TRY(routing->BlockToConfig(routing, request.c_str(), buffer->second.data(),
                               buffer->second.size(), &answer, &progress));
    const uefi::PoolPtr<char16_t> owner(answer);
    all += (all.empty() ? u"" : u"&") + std::u16string(answer);
  }
  *results = TRY(uefi::CopyToPool(all)).release();
  return EFI_SUCCESS;
}

EFI_STATUS TestDriver::Extract(const char16_t* request, const char16_t** progress,
                               char16_t** results) {
  if (on_configuration) on_configuration();
  if (!request) return ExtractAll(results);
  if (const Bytes* buffer = BufferFor(request)) {
    auto* routing = uefi::Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    return routing->BlockToConfig(routing, request, buffer->data(), buffer->size(), results,
                                  progress);
  }
  const auto pair = named_values.find(std::u16string(BodyOf(request)));
  if (pair == named_values.end()) return EFI_NOT_FOUND;
  *results = TRY(uefi::CopyToPool(request + (u'=' + pair->second))).release();
  return EFI_SUCCESS;
}

EFI_STATUS TestDriver::Route(const char16_t* configuration, const char16_t**) {
  if (on_configuration) on_configuration();
  routed.emplace_back(configuration);
  TRY(route_status);
  if (Bytes* buffer = BufferFor(configuration)) {
    *buffer = TRY(uefi::ImportVariableConfig(*buffer, configuration));
    return EFI_SUCCESS;
  }
  const Text body = BodyOf(configuration).substr(0, BodyOf(configuration).find(u'&'));
  const auto pair = named_values.find(std::u16string(body.substr(0, body.find(u'='))));
  if (pair == named_values.end()) return EFI_NOT_FOUND;
  pair->second = body.substr(pair->first.size() + 1);
  return EFI_SUCCESS;
}

EFI_STATUS TestDriver::Answer(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question_id,
                              EFI_IFR_TYPE type, EFI_IFR_TYPE_VALUE* value,
                              EFI_BROWSER_ACTION_REQUEST* request) {
  DriverCall call{action, question_id, type, value, request, value->u64, {}};
  if (type == EFI_IFR_TYPE_STRING) call.text = engine::HiiText(handle(), value->string);
  calls.push_back(call);
  if (on_call) return on_call(call);
  return action <= EFI_BROWSER_ACTION_CHANGED ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace vorn::test
