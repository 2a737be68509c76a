#include "driver/entry.h"

#include "driver/configuration.h"
#include "engine/core/flow_state.h"
#include "engine/flow/boot_flow_table.h"
#include "engine/flow/form_browser.h"
#include "engine/flow/post_flow_protocol.h"
#include "engine/flow/teardown.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/hardware/profile.h"
#include "platform/protocols/bgrt_invalidate.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/core/bgrt.h"
#include "post/screen/post_screen.h"
#include "post/text/text_screen.h"
#include "resources/strings/common.h"
#include "resources/strings/post.h"

namespace vorn::driver {
namespace {

struct PublishedProtocols {
  BgrtInvalidateProtocol bgrt_invalidate{post::ClearBgrtDisplayedStatus};
  std::vector<uefi::Installation> installations;
};

void Configure() {
  Global<BuildSettings>() = MakeBuildSettings();
  engine::UseHookTable(MakeHookTable());
  BindPorts();
}

EFI_STATUS UseOwnSetupData(EFI_HANDLE image) {
  auto loaded = engine::LoadSetupData(image);
  if (!loaded) {
    engine::TeardownSetup();  // Leaves the text screen as it would be after a setup run.
    return loaded.status();
  }
  engine::SetupData data = *std::move(loaded);
  data.settings.title_string_id = strings::kSetupTitle;
  data.settings.version_string_id = strings::kVersionLine;
  engine::UseSetupData(std::move(data));
  return EFI_SUCCESS;
}

// All on one handle. The machine can start without the last two.
EFI_STATUS PublishProtocols() {
  auto& [bgrt_invalidate, installations] = Global<PublishedProtocols>();
  installations.push_back(TRY(uefi::Install(engine::PostFlowInterface())));
  const EFI_HANDLE handle = installations.back().handle();
  engine::UninstallOtherFormBrowser();
  installations.push_back(uefi::Install(engine::FormBrowser(), handle).ValueOr({}));
  installations.push_back(uefi::Install(bgrt_invalidate, handle).ValueOr({}));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SetupDriverEntry(EFI_HANDLE image) {
  uefi::UseImageHandle(image);
  hardware::ProfileMark("driver starts");
  Configure();
  IgnoreError(engine::RegisterOwnStrings(image));  // Without texts the machine can still boot.
  hardware::ProfileMark("strings registered");
  TRY(engine::LocateHiiProtocols());
  VORN_ASSERT(post::AllocateScreenBuffers() == EFI_SUCCESS);
  hardware::ProfileMark("screen buffers allocated");
  TRY(UseOwnSetupData(image));
  hardware::ProfileMark("setup data read");
  TRY(engine::InitVariableCache());
  hardware::ProfileMark("variable cache built");
  engine::RunHook(engine::DriverInitHook, engine::ResetPostWindow);
  engine::Flow().StartDriver();
  TRY(PublishProtocols());
  const EFI_STATUS watching = post::RegisterConsoleNotifications();
  hardware::ProfileMark("driver started");
  return watching;
}

}  // namespace vorn::driver
