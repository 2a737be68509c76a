#include "tests/ports/idle_ports.h"

namespace vorn::test {

void BindIdlePorts() {
  BindPort<toolkit::EnginePort, IdleEngine>();
  BindPort<toolkit::PageSwitchPort, IdlePageSwitch>();
  BindPort<toolkit::TextInputPort, IdleTextInput>();
  BindPort<engine::TextConsolePort, IdleTextConsole>();
  BindPort<engine::TextPopupsPort, IdleTextPopups>();
  BindPort<engine::PostScreenPort, IdlePostScreen>();
  BindPort<engine::BootOptionsPort, IdleBootOptions>();
  BindPort<engine::FrontEndPort, IdleFrontEnd>();
  BindPort<engine::LoadOptionsPort, IdleLoadOptions>();
  BindPort<engine::LanguageListPort, IdleLanguageList>();
  BindPort<engine::PromptPort, IdlePrompts>();
  BindPort<engine::SetupPagesPort, IdleSetupPages>();
  BindPort<engine::DriverConsolePort, IdleDriverConsole>();
  BindPort<engine::DriverRequestPort, IdleDriverRequests>();
  BindPort<engine::TextApplicationPort, IdleTextApplication>();
  BindPort<engine::PageObserver, IdlePageObserver>();
  BindPort<post::SetupServicesPort, IdleSetupServices>();
  BindPort<post::DriveSecurityPort, IdleDriveSecurity>();
  BindPort<post::DriverHealthPort, IdleDriverHealth>();
  BindPort<frontend::HotKeyPort, IdleHotKeys>();
  BindPort<frontend::PagesPort, IdlePages>();
  BindPort<frontend::ConsoleWindowPort, IdleConsoleWindow>();
  BindPort<frontend::PasswordPort, IdlePasswords>();
}

}  // namespace vorn::test
