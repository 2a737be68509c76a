// The functions of each hook, in the order in which they run: the engine's default first, then the
// board's and the platform's.
#include "driver/configuration.h"
#include "engine/flow/exit_actions.h"
#include "engine/flow/passwords.h"
#include "engine/flow/setup_reset.h"

namespace vorn::driver {

engine::HookTable MakeHookTable() {
  using namespace engine;
  return {
      {PostScreenDrawHook, {}},
      {PostPasswordHook, {}},
      {EnterSetupHook, {CheckSetupPassword}},
      {BeforeBootHook, {}},
      {DriverInitHook, {}},
      {PostFlowStartHook, {}},
      {KeyActionHook, {}},
      {PostTickHook, {}},
      {BootLaunchHook, {}},
      {BeforeLoadImageHook, {}},
      {BeforeStartImageHook, {}},
      {AfterStartImageHook, {}},
      {SaveChangesHook, {}},
      {LoadDefaultsHook, {}},
      {PostIdleHook, {}},
      {UnusedHook10, {}},
      {UnusedHook11, {}},
      {UnusedHook12, {}},
      {UnusedHook13, {}},
      {PasswordEncodeHook, {ScramblePassword}},
      {ColorAttributesHook, {}},
      {TextEditHook, {}},
      {RestoreUserDefaultsHook, {}},
      {BuildDefaultsHook, {}},
      {LoadPreviousValuesHook, {}},
      {ValueChangedHook, {}},
      {BootMenuHook, {}},
      {BbsPopupHook, {}},
      {LoadOptimizedDefaultsHook, {LoadDefaults}},
      {SetupResetHook, {ClearCmosResetBit, DisableDriveSettingsPreservation}},
      {MouseActionHook, {}},
      {BootNowHook, {}},
      {PostScreenDoneHook, {}},
      {SetupUiStartHook, {}},
      {PostMessageHook, {}},
      {UnusedHook24, {}},
      {QuietBootExitHook, {}},
      {SetupUiStartedHook, {}},
      {UnusedHook27, {}},
  };
}

}  // namespace vorn::driver
