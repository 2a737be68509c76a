// Lends the engine's variables and boxes to the board's other drivers while setup runs.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

namespace vorn::post {

// Runs when the setup screens start. Later starts find it installed and change nothing.
void InstallSetupServices();

}  // namespace vorn::post
