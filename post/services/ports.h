// What the setup services lend from the graphical front end, which lies above them.
#pragma once

#include "platform/base/port.h"
#include "platform/protocols/user_profile.h"
#include "platform/uefi/abi/types.h"

namespace vorn::post {

class SetupServicesPort {
 public:
  virtual ~SetupServicesPort() = default;

  virtual EFI_STATUS ShowEditBox(EFI_HII_HANDLE, EFI_STRING_ID title, EFI_STRING_ID prompt,
                                 char16_t* buffer, size_t size) = 0;
  virtual EFI_STATUS ShowUsbProfilePage(ProfileCallback callback) = 0;
};

}  // namespace vorn::post
