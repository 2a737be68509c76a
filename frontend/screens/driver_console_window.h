// The window in which a driver's text console shows, live, inside a call from the pages. The
// toolkit's loop does not run then, so the window draws the screen itself each time it is told.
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

  // Over the pages, in the middle of the screen, sized for the grid's mode (made again when that
  // changes). EFI_NOT_FOUND without the desktop, and EFI_UNSUPPORTED for a grid too large for
  // the screen.
  EFI_STATUS Open(ConsoleGrid& grid);
  bool IsOpen() const { return static_cast<bool>(window_); }
  // Brings the screen up to date with the grid.
  void Refresh(ConsoleGrid& grid);
  // The pages show again where the window was.
  void Close();

 private:
  // Whether there was a window to take away.
  bool Discard();

  toolkit::Weak<toolkit::CFloatingWindow> window_;
  size_t columns_ = 0;
  size_t rows_ = 0;
  std::optional<ConsolePicture> picture_;
};

}  // namespace vorn::frontend
