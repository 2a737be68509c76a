#include "driver/configuration.h"
#include "platform/base/port.h"

namespace vorn::driver {

void BindPorts() {}

}  // namespace vorn::driver
