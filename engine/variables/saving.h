// Writes the whole cache to storage.
#pragma once

#include "platform/base/result.h"

namespace vorn::engine {

// A NO_SUBMIT_IF check stopped the save, and the user has been told.
inline constexpr EFI_STATUS kSaveRefused = EFI_ABORTED;

// Goes on after a failure and returns the first. What was not stored stays in the cache.
// SaveChanges (engine/flow/exit_actions.h) also tells the user of a failure.
EFI_STATUS SaveSetupVariables();
// Tells the user that a value could not be stored.
void ReportSaveFailure(EFI_STATUS status);

// Stores the cached legacy order and the list of disabled legacy devices.
EFI_STATUS SaveBootOrderVariables();

}  // namespace vorn::engine
