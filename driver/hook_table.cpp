// The functions of each hook, in the order in which they run: the engine's default first, then the
// board's and the platform's.
#include "driver/configuration.h"
#include "engine/flow/board_pages.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/flow/exit_actions.h"
#include "engine/flow/passwords.h"
#include "engine/flow/post_flow.h"
#include "engine/flow/setup_reset.h"
#include "post/boot/device_names.h"
#include "post/boot/legacy_priorities.h"
#include "post/hooks/processor_settings.h"
#include "post/screen/graphics_screen.h"
#include "post/screen/key_actions.h"
#include "post/screen/logo.h"
#include "post/screen/post_keys.h"
#include "post/services/setup_services.h"

namespace vorn::driver {

engine::HookTable MakeHookTable() {
  using namespace engine;
  using namespace post;
  return {
      {PostScreenDrawHook, {DrawPostLogo, HidePostPrompt, DrawUhdPostPrompt, HideUhdPostPrompt}},
      {PostPasswordHook, {CheckPostPassword}},
      {EnterSetupHook, {CheckSetupPassword, RenameHardDriveBootOptions}},
      {BeforeBootHook, {}},
      {DriverInitHook, {ResetPostWindow, InstallPostKeyQuery}},
      {PostFlowStartHook, {}},
      {KeyActionHook, {MapKeyToAction}},
      {PostTickHook, {PollPostKeys, PlatformTick}},
      {BootLaunchHook, {SetNativeGraphicsMode}},
      {BeforeLoadImageHook, {RetryLegacyGroupBoot}},
      {BeforeStartImageHook, {CancelPostTimeout, SetNativeGraphicsMode}},
      {AfterStartImageHook, {}},
      {SaveChangesHook, {}},
      {LoadDefaultsHook, {}},
      {PostIdleHook, {}},
      {UnusedHook10, {}},
      {UnusedHook11, {}},
      {UnusedHook12, {}},
      {UnusedHook13, {}},
      {PasswordEncodeHook, {ScramblePassword}},
      {ColorAttributesHook, {GetColorAttributes}},
      {TextEditHook, {}},
      {RestoreUserDefaultsHook, {}},
      {BuildDefaultsHook, {}},
      {LoadPreviousValuesHook, {}},
      {ValueChangedHook, {}},
      {BootMenuHook, {ShowSetupBootMenu}},
      {BbsPopupHook, {}},
      {LoadOptimizedDefaultsHook, {LoadDefaults}},
      {SetupResetHook, {ClearCmosResetBit, DisableDriveSettingsPreservation}},
      {MouseActionHook, {MapMouseToAction}},
      {BootNowHook, {}},
      {PostScreenDoneHook, {}},
      {SetupUiStartHook,
       {PromoteBoardPages, SelectFamily17Model0Settings, SelectFamily17Model1Settings}},
      {PostMessageHook, {}},
      {UnusedHook24, {}},
      {QuietBootExitHook, {}},
      {SetupUiStartedHook, {InstallSetupServices}},
      {UnusedHook27, {}},
  };
}

}  // namespace vorn::driver
