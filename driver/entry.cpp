#include "driver/entry.h"

#include "driver/configuration.h"
#include "engine/flow/flow_state.h"
#include "engine/forms/tables.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/services.h"
#include "resources/strings/common.h"

namespace vorn::driver {
namespace {

void Configure() {
  Global<BuildSettings>() = MakeBuildSettings();
  engine::UseHookTable(MakeHookTable());
  BindPorts();
}

EFI_STATUS UseOwnSetupData(EFI_HANDLE image) {
  engine::SetupData data = TRY(engine::LoadSetupData(image));
  data.settings.title_string_id = strings::kSetupTitle;
  engine::UseSetupData(std::move(data));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SetupDriverEntry(EFI_HANDLE image) {
  uefi::UseImageHandle(image);
  Configure();
  IgnoreError(engine::RegisterOwnStrings(image));  // Without texts the machine can still boot.
  TRY(engine::LocateHiiProtocols());
  TRY(UseOwnSetupData(image));
  TRY(engine::InitVariableCache());
  engine::Flow().post_flow_state = engine::PostFlowState::kInitial;
  return EFI_SUCCESS;
}

}  // namespace vorn::driver
