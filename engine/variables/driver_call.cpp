#include "engine/variables/driver_call.h"

namespace vorn::engine {

ScopedDriverCallContext::ScopedDriverCallContext(DriverCallContext context) {
  DriverCalls().stack.push_back(context);
}

ScopedDriverCallContext::~ScopedDriverCallContext() { DriverCalls().stack.pop_back(); }

}  // namespace vorn::engine
