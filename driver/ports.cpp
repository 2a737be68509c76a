#include "toolkit/ports.h"

#include "driver/configuration.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/hii_notifications.h"
#include "frontend/screens/front_end_ports.h"
#include "platform/base/port.h"
#include "post/boot/ports.h"
#include "post/core/key_actions.h"
#include "post/engine_ports.h"
#include "post/health/driver_health.h"
#include "post/security/drive_security.h"

namespace vorn::driver {
namespace {

// The toolkit's loops learn what a key means from the board's hook, and give the engine a turn to
// apply the forms that other drivers changed in the meantime.
class ToolkitEngine : public toolkit::EnginePort {
 public:
  KeyAction RunKeyActionHook(const KeyRecord& key) override { return post::RunKeyActionHook(key); }
  void ApplyHiiNotifications() override { engine::ApplyHiiNotifications(); }
  std::u16string OwnText(EFI_STRING_ID id) override { return engine::OwnText(id); }
};

class DriveSecurity : public post::DriveSecurityPort {
 public:
  void FreezeHddSecurity() override { post::FreezeHddSecurity(); }
};

class DriverHealth : public post::DriverHealthPort {
 public:
  EFI_STATUS RepairBootDeviceHealth(const uefi::DevicePath& path) override {
    return post::RepairBootDeviceHealth(path);
  }
};

}  // namespace

void BindPorts() {
  post::BindEnginePorts();
  BindPort<toolkit::EnginePort, ToolkitEngine>();
  frontend::BindFrontEndPorts();
  BindPort<post::DriveSecurityPort, DriveSecurity>();
  BindPort<post::DriverHealthPort, DriverHealth>();
}

}  // namespace vorn::driver
