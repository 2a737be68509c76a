// What makes the folders below into one particular firmware.
#pragma once

#include "engine/core/hooks.h"
#include "platform/base/build_settings.h"

namespace vorn::driver {

BuildSettings MakeBuildSettings();
engine::HookTable MakeHookTable();

// Joins each folder's ports to the folder above that serves them.
void BindPorts();

}  // namespace vorn::driver
