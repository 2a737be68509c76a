// Lends the screen and the pointer to another program, and takes them back if that returns.
#pragma once

#include "platform/base/scope.h"
#include "post/screen/graphics_screen.h"

namespace vorn::frontend {

class [[nodiscard]] ScreenLoan : Pinned {
 public:
  ScreenLoan();
  ~ScreenLoan();

 private:
  post::ScreenSize mode_;
};

// The user is at work with it, so that slow periodic work had better wait.
bool IsPointerBusy();

}  // namespace vorn::frontend
