// The engine as the platform's form browser.
#pragma once

#include "platform/uefi/abi/hii.h"

namespace vorn::engine {

// The interface to install. It lives as long as the image.
EFI_FORM_BROWSER2_PROTOCOL& FormBrowser();

void UninstallOtherFormBrowser();

}  // namespace vorn::engine
