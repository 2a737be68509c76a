#include "engine/variables/config_routing.h"

#include "engine/strings/hii_protocols.h"
#include "engine/variables/driver_call.h"
#include "platform/base/config_hex.h"
#include "platform/base/text.h"
#include "platform/uefi/config_string.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/protocol.h"

namespace vorn::engine {
namespace {

// A network driver that must never be sent its own settings.
constexpr std::u16string_view kUndiVariableName = u"UndiNVData";
constexpr EFI_GUID kUndiVariableGuid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;

bool IsNameValue(const VariableInfo& variable) {
  return variable.flags.Has(VariableFlag::kNameValue);
}

template <typename Protocol>
Result<std::u16string> ExtractConfig(Protocol* protocol, const std::u16string& request) {
  const ScopedValue calling(DriverCalls().driver_call_flag, true);
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  TRY(protocol->ExtractConfig(protocol, request.c_str(), &progress, &results));
  const uefi::PoolPtr<char16_t> answer(results);
  return std::u16string(TextOrEmpty(answer.get()));
}

}  // namespace

Result<EFI_HII_CONFIG_ROUTING_PROTOCOL*> LocateConfigRouting() {
  if (auto* routing = TRY(LocateHiiProtocols()).routing) return routing;
  return EFI_NOT_FOUND;
}

Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> LocateConfigAccess(EFI_HII_HANDLE handle) {
  return uefi::RequireOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(TRY(uefi::DriverOfPackageList(handle)));
}

Result<std::u16string> MakeConfigHeader(const VariableInfo& variable) {
  if (!variable.handle) return EFI_NOT_FOUND;
  const EFI_HANDLE driver = TRY(uefi::DriverOfPackageList(variable.handle));
  const uefi::DevicePath path = TRY(uefi::DevicePath::Of(driver));
  return uefi::BuildConfigHeader(variable.guid, variable.name, path);
}

Result<Bytes> ExtractVariableConfig(const VariableInfo& variable, size_t offset, size_t width) {
  std::u16string request = TRY(MakeConfigHeader(variable));
  const ScopedDriverCallContext context({variable.handle});
  if (IsNameValue(variable)) {
    const std::u16string name = variable.name;
    auto* driver = TRY(LocateConfigAccess(variable.handle));
    return uefi::ParseNameValue(TRY(ExtractConfig(driver, request + u'&' + name)), name, width);
  }
  request += uefi::OffsetWidthElement(offset, width);
  return uefi::ParseBlockValue(TRY(ExtractConfig(TRY(LocateConfigRouting()), request)), width);
}

EFI_STATUS RouteVariableConfig(const VariableInfo& variable, ByteSpan value) {
  if (variable.name == kUndiVariableName && variable.guid == kUndiVariableGuid) return EFI_SUCCESS;
  std::u16string configuration = TRY(MakeConfigHeader(variable));
  if (IsNameValue(variable)) {
    configuration += u'&' + variable.name + u'=' + ValueToConfigHex(value) + u'&';
  } else {
    configuration += uefi::OffsetWidthElement(0, value.size());
    configuration += u"&VALUE=" + BufferToHexString(value);
  }
  return RouteConfig(configuration);
}

EFI_STATUS RouteConfig(const std::u16string& configuration) {
  auto* routing = TRY(LocateConfigRouting());
  const ScopedValue calling(DriverCalls().driver_call_flag, true);
  const char16_t* progress = nullptr;
  return routing->RouteConfig(routing, configuration.c_str(), &progress);
}

}  // namespace vorn::engine
