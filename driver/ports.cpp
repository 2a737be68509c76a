#include "toolkit/ports.h"

#include "driver/configuration.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/hii_notifications.h"
#include "frontend/screens/console_window.h"
#include "frontend/screens/driver_console.h"
#include "frontend/screens/front_end_ports.h"
#include "frontend/screens/password_dialog.h"
#include "frontend/screens/profile_page.h"
#include "frontend/screens/setup_exit.h"
#include "frontend/screens/setup_pages.h"
#include "platform/base/port.h"
#include "post/boot/ports.h"
#include "post/core/key_actions.h"
#include "post/engine_ports.h"
#include "post/health/driver_health.h"
#include "post/security/drive_security.h"
#include "post/text/page_host.h"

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

void BindPostPorts() {
  BindPort(post::MakeTextConsole());
  BindPort(post::MakeTextPopups());
  BindPort(post::MakePostScreen());
  BindPort(post::MakeBootOptions());
  BindPort(post::MakeLoadOptions());
  BindPort(post::MakeLanguageList());
  BindPort(post::MakePrompts());
  BindPort(post::MakeTextApplicationLink());
}

// A layer that takes over a port hands on to the one bound before it, so the text console's
// prompts and the front end's own fields come first.
void BindPorts() {
  BindPostPorts();
  BindPort<post::DriveSecurityPort, DriveSecurity>();
  BindPort<post::DriverHealthPort, DriverHealth>();

  BindPort<toolkit::EnginePort, ToolkitEngine>();
  BindPort(frontend::MakeLanguageSwitch());
  BindPort(frontend::MakeFrontEndTextInput());
  BindPortOver<toolkit::TextInputPort>(frontend::MakeConsoleWindowInput);

  BindPort(frontend::MakeFrontEnd());
  BindPortOver<engine::PromptPort>(frontend::MakeGraphicalPrompts);
  BindPort(frontend::MakeSetupPages());
  BindPort(frontend::MakeLentConsoles());
  BindPort(frontend::MakeDriverRequests());
  BindPort(frontend::MakePageRebinding());
  BindPort(frontend::MakeProfilePageService());

  BindPort(frontend::MakeSetupHotKeys());
  BindPort(frontend::MakePages());
  BindPort(frontend::MakeConsoleWindow());
  BindPort(frontend::MakePasswordDialogPort());
}

}  // namespace vorn::driver
