// F12: a picture of the screen as it is, written as a BMP file to a USB stick that the user picks.
#pragma once

namespace vorn::frontend {

// Works over every page and dialog, but not over its own picker or its own failure box.
void ScreenCaptureHotKey();

}  // namespace vorn::frontend
