#include "toolkit/ports.h"

#include "driver/configuration.h"
#include "engine/variables/hii_notifications.h"
#include "frontend/screens/front_end_ports.h"
#include "platform/base/port.h"
#include "post/engine_ports.h"
#include "post/screen/key_actions.h"

namespace vorn::driver {
namespace {

// The toolkit's loops learn what a key means from the board's hook, and give the engine a turn to
// apply the forms that other drivers changed in the meantime.
class ToolkitEngine : public toolkit::EnginePort {
 public:
  KeyAction RunKeyActionHook(const KeyRecord& key) override { return post::RunKeyActionHook(key); }
  void ApplyHiiNotifications() override { engine::ApplyHiiNotifications(); }
};

}  // namespace

void BindPorts() {
  post::BindEnginePorts();
  BindPort<toolkit::EnginePort, ToolkitEngine>();
  frontend::BindFrontEndPorts();
}

}  // namespace vorn::driver
