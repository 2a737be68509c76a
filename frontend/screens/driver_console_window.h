// The window in which a driver's text console shows, live, while the driver waits for keys inside
// a call from the pages. The toolkit's loop does not run then, so the window draws the screen
// itself each time the console has changed.
#pragma once

#include <optional>

#include "frontend/screens/console_picture.h"
#include "toolkit/controls/floating_window.h"
#include "toolkit/core/ref.h"

namespace vorn::frontend {

class DriverConsoleWindow {
 public:
  DriverConsoleWindow() = default;
  DriverConsoleWindow(const DriverConsoleWindow&) = delete;
  DriverConsoleWindow& operator=(const DriverConsoleWindow&) = delete;
  ~DriverConsoleWindow() { Close(); }

  // Over the pages, in the middle of the screen. EFI_NOT_FOUND without the desktop, and
  // EFI_UNSUPPORTED for a grid too large for the screen.
  EFI_STATUS Open(ConsoleGrid& grid);
  bool IsOpen() const { return static_cast<bool>(window_); }
  // Brings the screen up to date with the grid.
  void Refresh(ConsoleGrid& grid);
  // The pages show again where the window was.
  void Close();

 private:
  toolkit::Weak<toolkit::CFloatingWindow> window_;
  std::optional<ConsolePicture> picture_;
};

}  // namespace vorn::frontend
