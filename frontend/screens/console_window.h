// Another driver's screen in a window over setup, such as an on-screen keyboard that comes up with
// a text field. The driver is lent a graphics output whose Blt draws into the window, and a
// pointer that reports only while the pointer is over its picture; setup's own widgets get no
// buttons there.
#pragma once

#include <memory>

#include "frontend/menu/ports.h"
#include "platform/protocols/console_redirect.h"
#include "toolkit/ports.h"

namespace vorn::frontend {

// Connects the driver on first use and makes the window. EFI_NOT_FOUND without either.
EFI_STATUS OpenRedirectWindow();
// Shows the window, or hides it, by whether the driver is active.
EFI_STATUS ToggleRedirectWindow();
// Stops the driver's console, when it runs, and puts the window away until it is asked for again.
void StopRedirectWindow();
void ShowRedirectWindow();
void HideRedirectWindow();

// Over the driver's picture, strictly inside its edges, while the window is not being dragged.
// The driver has the pointer exactly while this holds.
bool IsPointInRedirectWindow(int32_t x, int32_t y);

// What the driver is lent. `x` and `y` are screen pixels; rows are `width` pixels apart.
EFI_STATUS RedirectBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                       EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                       size_t source_y, size_t destination_x, size_t destination_y, size_t width,
                       size_t height, size_t delta);

// At the end of the setup run: the driver is stopped and given its interfaces back.
void ReleaseRedirectWindow();

// The text fields' calls for the window, laid over those of the fields below it.
std::unique_ptr<toolkit::TextInputPort> MakeConsoleWindowInput(
    std::unique_ptr<toolkit::TextInputPort> fields);
std::unique_ptr<ConsoleWindowPort> MakeConsoleWindow();

}  // namespace vorn::frontend
