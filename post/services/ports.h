// What the setup services lend from the graphical front end, which lies above them.
#pragma once

#include "platform/base/port.h"
#include "platform/protocols/user_profile.h"
#include "platform/uefi/abi/types.h"

namespace vorn::post {

// A line that a board driver has the user edit, as SetupServicesProtocol's caller gives it. The
// buffer is the caller's, and is checked before it is read.
struct EditBoxRequest {
  EFI_HII_HANDLE handle = nullptr;
  EFI_STRING_ID title = 0;
  EFI_STRING_ID prompt = 0;
  char16_t* buffer = nullptr;  // In and out.
  size_t size = 0;
};

class SetupServicesPort {
 public:
  virtual ~SetupServicesPort() = default;

  virtual EFI_STATUS ShowEditBox(const EditBoxRequest&) = 0;
  virtual EFI_STATUS ShowUsbProfilePage(ProfileCallback callback) = 0;
};

}  // namespace vorn::post
