// Unicode collation for ASCII, and device paths as text in the standard's generic form.
#pragma once

#include "platform/uefi/abi/device_path.h"
#include "platform/uefi/abi/image.h"

namespace vorn::test {

class TextServices {
 public:
  void Connect();

 private:
  EFI_UNICODE_COLLATION_PROTOCOL collation_{};
  EFI_DEVICE_PATH_TO_TEXT_PROTOCOL path_to_text_{};
};

}  // namespace vorn::test
