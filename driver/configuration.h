// What makes the folders below into one particular firmware.
#pragma once

#include "engine/core/hooks.h"
#include "platform/base/build_settings.h"

namespace vorn::driver {

BuildSettings MakeBuildSettings();
engine::HookTable MakeHookTable();

// Joins every port of the driver to the folder above that serves it, as the entry starts.
void BindPorts();
// The part of it that the POST code serves the engine with: the text screen, its boxes and
// prompts, the POST screen, the boot and driver options and the language list.
void BindPostPorts();

}  // namespace vorn::driver
