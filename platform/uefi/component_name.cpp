#include "platform/uefi/component_name.h"

#include "platform/uefi/protocol.h"

namespace vorn::uefi {
namespace {

Result<std::u16string> Copied(EFI_STATUS status, const char16_t* name) {
  TRY(status);
  if (!name) return EFI_NOT_FOUND;
  return std::u16string(name);
}

}  // namespace

ComponentName ComponentName::Of(EFI_HANDLE driver) {
  return ComponentName(ProtocolOn<EFI_COMPONENT_NAME2_PROTOCOL>(driver));
}

std::string ComponentName::FirstLanguage() const {
  VORN_ASSERT(names_);
  if (!names_->SupportedLanguages) return {};
  const std::string_view languages = names_->SupportedLanguages;
  return std::string(languages.substr(0, languages.find(';')));
}

Result<std::u16string> ComponentName::DriverName(const std::string& language) const {
  VORN_ASSERT(names_);
  const char16_t* name = nullptr;
  return Copied(names_->GetDriverName(names_, language.c_str(), &name), name);
}

Result<std::u16string> ComponentName::ControllerName(EFI_HANDLE controller, EFI_HANDLE child,
                                                     const std::string& language) const {
  VORN_ASSERT(names_);
  const char16_t* name = nullptr;
  return Copied(names_->GetControllerName(names_, controller, child, language.c_str(), &name),
                name);
}

}  // namespace vorn::uefi
