// The functions of each hook, in the order in which they run: the engine's default first, then the
// board's and the platform's.
#include "driver/configuration.h"
#include "engine/flow/board_pages.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/flow/exit_actions.h"
#include "engine/flow/passwords.h"
#include "engine/flow/post_flow.h"
#include "engine/flow/setup_reset.h"
#include "engine/variables/password_encoding.h"
#include "post/boot/device_names.h"
#include "post/boot/legacy_priorities.h"
#include "post/core/graphics_screen.h"
#include "post/core/key_actions.h"
#include "post/hooks/bbs_popup.h"
#include "post/hooks/legacy_support.h"
#include "post/hooks/platform_calls.h"
#include "post/hooks/processor_settings.h"
#include "post/hooks/secure_boot_keys.h"
#include "post/hooks/tpm_settings.h"
#include "post/screen/logo.h"
#include "post/screen/post_keys.h"
#include "post/security/drive_security.h"
#include "post/services/setup_services.h"
#include "post/text/app/refresh_handlers.h"

namespace vorn::driver {
namespace {

// A malformed key variable leaves the summary as it was; the hook has nobody to tell.
void RefreshKeyPresence() { IgnoreError(post::RefreshSecureBootKeyPresence()); }

}  // namespace

engine::HookTable MakeHookTable() {
  using namespace engine;
  using namespace post;
  return {
      {PostScreenDrawHook,
       {DrawPostLogo, HidePostPrompt, CheckPendingReset, DrawUhdPostPrompt, SignalConsoleInReady,
        HideUhdPostPrompt}},
      {PostPasswordHook, {CheckPostPassword, RegisterHddSecurityNotify}},
      {EnterSetupHook, {CheckSetupPassword, RenameHardDriveBootOptions, PlatformSetupEntry}},
      {BeforeBootHook, {}},
      {DriverInitHook, {ResetPostWindow, InstallPostKeyQuery}},
      {PostFlowStartHook, {}},
      {KeyActionHook, {MapKeyToAction}},
      {PostTickHook, {PollPostKeys, PlatformTick}},
      {BootLaunchHook, {SetNativeGraphicsMode, ClearLegacyRegionTables}},
      {BeforeLoadImageHook, {RetryLegacyGroupBoot}},
      {BeforeStartImageHook,
       // A legacy loader starts without the tables.
       {CancelPostTimeout, SetNativeGraphicsMode, [] { IgnoreError(CopyLegacyRegionTables()); },
        PlatformBeforeStartImage, LaunchOsBootManager}},
      {AfterStartImageHook, {PlatformAfterStartImage}},
      {SaveChangesHook, {CountSetupSaves}},
      {LoadDefaultsHook, {RefreshKeyPresence, RefreshTpmSetupValues}},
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
      {LoadPreviousValuesHook, {RefreshKeyPresence}},
      {ValueChangedHook, {}},
      {BootMenuHook, {ShowSetupBootMenu}},
      {BbsPopupHook, {MarkBbsPopupCalled}},
      {LoadOptimizedDefaultsHook, {LoadDefaults}},
      {SetupResetHook, {ClearCmosResetBit, DisableDriveSettingsPreservation}},
      {MouseActionHook, {MapMouseToAction}},
      {BootNowHook, {}},
      {PostScreenDoneHook, {}},
      {SetupUiStartHook,
       {PromoteBoardPages, InstallTextControlRefreshHandlers, SelectFamily17Model0Settings,
        SelectFamily17Model1Settings}},
      {PostMessageHook, {SignalConsoleInReady}},
      {UnusedHook24, {}},
      {QuietBootExitHook, {}},
      {SetupUiStartedHook, {WatchCsmSettingsSave, InstallSetupServices}},
      {UnusedHook27, {}},
  };
}

}  // namespace vorn::driver
