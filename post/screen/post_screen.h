// The driver loads before the consoles exist. This waits for them, and then puts up the POST screen
// and starts looking for keys.
#pragma once

#include "post/core/graphics_screen.h"

namespace vorn::post {

EFI_STATUS RegisterConsoleNotifications();

// The logo in a quiet boot, or else the text screen.
void InitPostScreen();
// Asks for the password, if there is one, and then polls the keys twice a second.
void StartPostTimer();
// Whichever of the two the consoles' arrival has not caused.
void EnsurePostScreen();
void StopPostKeyTimer();

// For a prompt that interrupts the POST screen. Only the logo needs saving.
using SavedGraphicsScreen = std::optional<graphics::BltImage>;
SavedGraphicsScreen SaveGraphicsScreen();
void RestoreGraphicsScreen(const SavedGraphicsScreen& saved);

}  // namespace vorn::post
