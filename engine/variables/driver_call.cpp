#include "engine/variables/driver_call.h"

namespace vorn::engine {

ScopedDriverCallContext::ScopedDriverCallContext(DriverCallContext context) {
  DriverCalls().driver_call_stack.push_back(context);
}

ScopedDriverCallContext::~ScopedDriverCallContext() { DriverCalls().driver_call_stack.pop_back(); }

}  // namespace vorn::engine
