// Brings the caches in step with the tables: when a setup run starts, and when forms arrive in it.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::engine {

// Builds the tables, opens the drivers' forms, builds the three caches and has the drivers
// retrieve their values. Every setup run starts with it.
EFI_STATUS OpenSetupValues();

// The same, after which the password variable is stored at its full size.
EFI_STATUS PrepareSetupRun();

// Loads the variables from `previous_count` on, and gives the handle's pages their menu nodes and
// their defaults.
void GrowVariableCaches(EFI_HII_HANDLE handle, size_t previous_count);

}  // namespace vorn::engine
