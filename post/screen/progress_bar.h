// The bar that other drivers advance on the logo screen.
#pragma once

#include "post/core/graphics_screen.h"

namespace vorn::post {

// The width is rounded down to a whole number of pixels per step.
EFI_STATUS InitProgressBar(ScreenRect area, uint64_t step_count);

// One step on. EFI_UNSUPPORTED without a bar.
EFI_STATUS UpdateProgressBar();

// The logo screen is up: a bar that was asked for earlier is drawn from now on.
void ShowProgressBar();

}  // namespace vorn::post
