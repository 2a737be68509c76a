// Deleting boot and driver options in setup. A deleted option leaves the lists and the cached order
// at once, but its variable is erased only when setup saves; discarding the changes brings it back.
#pragma once

#include "platform/base/result.h"

namespace vorn::post {

// An option that boots a legacy group cannot be deleted; neither can an unknown one.
EFI_STATUS DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);

}  // namespace vorn::post
