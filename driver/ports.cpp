#include "driver/configuration.h"
#include "platform/base/port.h"
#include "post/engine_ports.h"

namespace vorn::driver {

void BindPorts() { post::BindEnginePorts(); }

}  // namespace vorn::driver
