// What a driver's callback may ask setup to do next.
#pragma once

#include "platform/uefi/abi/hii.h"

namespace vorn::engine {

void DispatchDriverActionRequest(EFI_BROWSER_ACTION_REQUEST request);

}  // namespace vorn::engine
