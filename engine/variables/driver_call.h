// Which driver the engine is calling. Only during such a call may a driver use BrowserCallback.
#pragma once

#include <vector>

#include "platform/base/global.h"
#include "platform/base/scope.h"
#include "platform/protocols/setup_data.h"

namespace vorn::engine {

struct DriverCallContext {
  EFI_HII_HANDLE handle = nullptr;
  VariableIndex variable_index = VariableIndex::kSetup;
};

struct DriverCallState {
  DriverCallContext top() const {
    return driver_call_stack.empty() ? DriverCallContext{} : driver_call_stack.back();
  }

  bool driver_call_flag = false;
  bool in_callback_flag = false;
  bool callback_discard_flag = false;  // The driver asked for its form to be discarded.
  std::vector<DriverCallContext> driver_call_stack;
};

inline DriverCallState& DriverCalls() { return Global<DriverCallState>(); }

// Names the package list and the variable that the calls in its scope are about.
class [[nodiscard]] ScopedDriverCallContext : Pinned {
 public:
  explicit ScopedDriverCallContext(DriverCallContext context);
  ~ScopedDriverCallContext();
};

// For the length of a call into a driver's configuration access: the driver may use
// BrowserCallback, and it draws on the consoles that the screen lends it.
class [[nodiscard]] ScopedDriverCall : Pinned {
 public:
  ScopedDriverCall();
  ~ScopedDriverCall();

 private:
  bool earlier_flag_;
};

}  // namespace vorn::engine
