#include "engine/variables/config_routing.h"

#include "engine/forms/forms_package.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_protocols.h"
#include "engine/variables/driver_call.h"
#include "platform/base/config_hex.h"
#include "platform/base/format.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/uefi/config_string.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_config.h"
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
  const ScopedDriverCall calling;
  return uefi::ExtractConfig(*protocol, request);
}

// A driver may answer for a buffer varstore under a name of its own, not the one that its forms
// give (OVMF's platform form has "MainFormState" answered as "PlatformConfig"). That is learnt
// once, from what the driver says when it is asked for everything.
struct AnsweredName {
  EFI_HII_HANDLE handle;
  EFI_GUID guid;
  std::u16string name;
  std::u16string answered;
};

struct AnsweredNames {
  std::vector<AnsweredName> names;
};

std::vector<AnsweredName>& Answered() { return Global<AnsweredNames>().names; }

AnsweredName* FindAnswered(const VariableInfo& variable) {
  for (AnsweredName& entry : Answered()) {
    if (entry.handle == variable.handle && entry.guid == variable.guid &&
        entry.name == variable.name) {
      return &entry;
    }
  }
  return nullptr;
}

std::u16string_view NameToAsk(const VariableInfo& variable) {
  const AnsweredName* const entry = FindAnswered(variable);
  return entry ? std::u16string_view(entry->answered) : variable.name;
}

// The names of the configurations in `answer` that have the variable's GUID and driver path.
std::vector<std::u16string> NamesIn(std::u16string_view answer, const uefi::ConfigHeader& header) {
  constexpr std::u16string_view kName = u"&NAME=";
  constexpr std::u16string_view kPath = u"&PATH=";
  const std::u16string_view guid_part = std::u16string_view(header).substr(0, header.find(kName));
  const std::u16string_view path_part = std::u16string_view(header).substr(header.find(kPath));
  std::vector<std::u16string> names;
  for (size_t at = 0; at < answer.size(); at = answer.find(u"&GUID=", at + 1)) {
    std::u16string_view config = answer.substr(at == 0 ? 0 : at + 1);
    config = config.substr(0, config.find(u"&GUID="));
    const size_t name_at = config.find(kName);
    const size_t path_at = config.find(kPath);
    if (name_at == std::u16string_view::npos || path_at == std::u16string_view::npos ||
        path_at < name_at || !EqualsIgnoringCase(config.substr(0, name_at), guid_part)) {
      continue;
    }
    const std::u16string_view path =
        config.substr(path_at, config.find(u'&', path_at + 1) - path_at);
    if (!EqualsIgnoringCase(path, path_part)) continue;
    const size_t digits_at = name_at + kName.size();
    const std::u16string_view digits = config.substr(digits_at, path_at - digits_at);
    names.push_back(ConfigHexToUnicode(digits));
  }
  return names;
}

// Whether the driver turned out to answer to another name, which is then asked from now on. A
// driver is asked so only once for each variable, as the answer can be long.
bool LearnAnsweredName(const VariableInfo& variable) {
  auto* driver = LocateConfigAccess(variable.handle).ValueOr(nullptr);
  const auto header = MakeConfigHeader(variable);
  if (!driver || !header || FindAnswered(variable)) return false;
  Answered().push_back({variable.handle, variable.guid, variable.name, variable.name});
  const ScopedDriverCall calling;
  const auto answer = uefi::ExtractAllConfig(*driver);
  if (!answer) return false;
  std::vector<std::u16string> names = NamesIn(*answer, *header);
  // Those are the varstores' own, or what the driver has for others of them.
  for (const VariableInfo& other : Tables().variables) {
    if (other.handle == variable.handle && other.guid == variable.guid) {
      std::erase(names, other.name);
      std::erase(names, std::u16string(NameToAsk(other)));
    }
  }
  // Two other names could each be meant, and a guess could write into the wrong one.
  // The driver may have called back in the meantime, and so have changed the list.
  AnsweredName* const entry = FindAnswered(variable);
  if (names.size() != 1 || !entry) return false;
  entry->answered = names.front();
  return true;
}

Result<Bytes> ExtractBlock(const VariableInfo& variable, size_t offset, size_t width) {
  std::u16string request = TRY(MakeConfigHeader(variable));
  uefi::AppendOffsetWidth(request, offset, width);
  return uefi::ParseBlockValue(TRY(ExtractConfig(TRY(LocateConfigRouting()), request)), width);
}

}  // namespace

Result<EFI_HII_CONFIG_ROUTING_PROTOCOL*> LocateConfigRouting() {
  if (auto* routing = TRY(LocateHiiProtocols()).routing) return routing;
  return EFI_NOT_FOUND;
}

Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> LocateConfigAccess(EFI_HII_HANDLE handle) {
  return uefi::RequireOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(TRY(uefi::DriverOfPackageList(handle)));
}

Result<uefi::ConfigHeader> MakeConfigHeader(const VariableInfo& variable) {
  if (!variable.handle) return EFI_NOT_FOUND;
  const uefi::DevicePath path = TRY(GetHandleDevicePath(variable.handle));
  return uefi::BuildConfigHeader(variable.guid, NameToAsk(variable), path);
}

Result<Bytes> ExtractVariableConfig(const VariableInfo& variable, size_t offset, size_t width) {
  std::u16string request = TRY(MakeConfigHeader(variable));
  const ScopedDriverCallContext context({variable.handle});
  if (IsNameValue(variable)) {
    const std::u16string name = variable.name;
    auto* driver = TRY(LocateConfigAccess(variable.handle));
    return uefi::ParseNameValue(TRY(ExtractConfig(driver, request + u'&' + name)), name, width);
  }
  auto value = ExtractBlock(variable, offset, width);
  if (value.status() == EFI_NOT_FOUND && LearnAnsweredName(variable)) {
    value = ExtractBlock(variable, offset, width);
  }
  return value;
}

EFI_STATUS RouteVariableConfig(const VariableInfo& variable, ByteSpan value) {
  if (variable.name == kUndiVariableName && variable.guid == kUndiVariableGuid) return EFI_SUCCESS;
  std::u16string configuration = TRY(MakeConfigHeader(variable));
  if (IsNameValue(variable)) {
    configuration += u'&' + variable.name + u'=' + ValueToConfigHex(value) + u'&';
  } else {
    // Unlike a request's, a submission's width is in upper case, as every number it carries.
    configuration += WideSPrint(u"&OFFSET=0&WIDTH=%X&VALUE=", value.size());
    configuration += BufferToHexString(value);
  }
  return RouteConfig(configuration);
}

void ForgetAnsweredNames() { Answered().clear(); }

EFI_STATUS RouteConfig(const std::u16string& configuration) {
  auto* routing = TRY(LocateConfigRouting());
  const ScopedDriverCall calling;
  return uefi::RouteConfig(*routing, configuration);
}

}  // namespace vorn::engine
