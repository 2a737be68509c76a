// What every firmware image defines. The build generates it from the image's ENTRY function.
#pragma once

#include "platform/uefi/abi/types.h"

namespace vorn {

EFI_STATUS ImageMain(EFI_HANDLE image);

}  // namespace vorn
