// The pointer as the firmware core's pointer driver reports it, handed to the application.
#pragma once

#include "post/core/graphics_screen.h"

namespace vorn::frontend {

// False when there is no pointer driver, without which the graphical setup does not run.
bool InstallPointerSource(const post::ScreenSize& screen);
void RemovePointerSource();

}  // namespace vorn::frontend
