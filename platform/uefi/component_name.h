// A thin wrapper over a driver's names for itself and for the controllers that it manages. Both
// versions of the protocol have one layout; the first takes three-letter language codes.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/image.h"

namespace vorn::uefi {

class ComponentName {
 public:
  ComponentName() = default;
  explicit ComponentName(EFI_COMPONENT_NAME2_PROTOCOL* names) : names_(names) {}
  // The second version's, on the driver's image handle.
  static ComponentName Of(EFI_HANDLE driver);

  explicit operator bool() const { return names_ != nullptr; }

  // The first language of the driver's list, up to ';'; empty when it lists none.
  std::string FirstLanguage() const;
  // These fail too when the driver answers without a name.
  Result<std::u16string> DriverName(const std::string& language) const;
  Result<std::u16string> ControllerName(EFI_HANDLE controller, EFI_HANDLE child,
                                        const std::string& language) const;

 private:
  EFI_COMPONENT_NAME2_PROTOCOL* names_ = nullptr;
};

}  // namespace vorn::uefi
