#include "engine/variables/driver_call.h"

#include <utility>

#include "engine/variables/ports.h"
#include "engine/variables/shown_state.h"

namespace vorn::engine {

ScopedDriverCallContext::ScopedDriverCallContext(DriverCallContext context) {
  DriverCalls().driver_call_stack.push_back(context);
}

ScopedDriverCallContext::~ScopedDriverCallContext() { DriverCalls().driver_call_stack.pop_back(); }

ScopedDriverCall::ScopedDriverCall()
    : earlier_flag_(std::exchange(DriverCalls().driver_call_flag, true)) {
  // A driver may change its own state, and with it its texts and what its questions show.
  NoteShownChange();
  Port<DriverConsolePort>().BeginDriverCall();
}

ScopedDriverCall::~ScopedDriverCall() {
  Port<DriverConsolePort>().EndDriverCall();
  DriverCalls().driver_call_flag = earlier_flag_;
}

}  // namespace vorn::engine
