#include "driver/configuration.h"
#include "frontend/screens/front_end_ports.h"
#include "platform/base/port.h"
#include "post/engine_ports.h"

namespace vorn::driver {

void BindPorts() {
  post::BindEnginePorts();
  frontend::BindFrontEndPorts();
}

}  // namespace vorn::driver
