#include "post/hooks/platform_calls.h"

#include "platform/base/global.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/platform_hooks.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/event.h"
#include "platform/uefi/file.h"
#include "platform/uefi/image.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variable.h"

namespace vorn::post {
namespace {

constexpr uefi::VariableKey kSaveCountVariable{u"SetUpdateCountVar",
                                               "81C76078-BFDE-4368-9790-570914C01A65"_guid};

constexpr std::u16string_view kOsBootManagerFile = u"\\Boot\\bootmgfw.efi";

struct ConsoleInWatch {
  uefi::Event text_input_arrival;
  bool signalled = false;
};

bool HasConsoleIn() { return uefi::SystemTable().ConIn != nullptr; }

void WaitConsoleInThenSignal() {
  ConsoleInWatch& watch = Global<ConsoleInWatch>();
  if (watch.signalled || !HasConsoleIn()) return;
  watch.signalled = true;
  uefi::SignalEventGroup(kConsoleInReadyEventGuid);
  watch.text_input_arrival.Close();
}

std::u16string OsBootManagerPath(const OsBootManagerRecord& record) {
  std::u16string folder;
  for (const char16_t character : record.folder) {
    if (character == 0) break;
    folder.push_back(character);
  }
  return u"\\EFI\\" + folder + std::u16string(kOsBootManagerFile);
}

bool IsFixedDisk(EFI_HANDLE handle) {
  const auto* block = uefi::ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle);
  return block && block->Media && !block->Media->RemovableMedia;
}

Result<EFI_HANDLE> LoadFrom(EFI_HANDLE volume, std::u16string_view path) {
  TRY(TRY(uefi::File::OpenVolume(volume)).Open(path).status());
  const uefi::DevicePath file = TRY(uefi::DevicePath::Of(volume)).WithFile(path);
  return uefi::LoadImage(file.get());
}

}  // namespace

void CheckPendingReset() {
  auto* reset = uefi::Locate<PendingResetProtocol>();
  if (!reset || reset->pending == 0) return;
  reset->pending = 0;
  uefi::ResetSystem(static_cast<EFI_RESET_TYPE>(reset->reset_type));
}

void SignalConsoleInReady() {
  if (HasConsoleIn()) {
    uefi::SignalEventGroup(kConsoleInReadyEventGuid);
    return;
  }
  ConsoleInWatch& watch = Global<ConsoleInWatch>();
  if (watch.text_input_arrival || watch.signalled) return;
  watch.text_input_arrival =
      uefi::Event::OnProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, WaitConsoleInThenSignal)
          .ValueOr(uefi::Event());
}

void PlatformSetupEntry() {
  // The board is told, not asked: setup opens whatever it answers.
  if (auto* platform = uefi::Locate<PlatformSetupProtocol>()) IgnoreError(platform->SetupEntry());
}

void PlatformBeforeStartImage() {
  if (auto* platform = uefi::Locate<PlatformStartImageProtocol>())
    // As above: the image starts anyway.
    IgnoreError(platform->BeforeStartImage());
}

void PlatformAfterStartImage() {
  if (auto* platform = uefi::Locate<PlatformStartImageProtocol>())
    // As above.
    IgnoreError(platform->AfterStartImage());
}

void LaunchOsBootManager() {
  auto* platform = uefi::Locate<PlatformSetupProtocol>();
  if (!platform) return;
  OsBootManagerRecord record{};
  platform->GetOsBootManager(&record);
  if (record.launch != OsBootManagerRecord::kLaunch || !platform->IsOsBootManagerWanted()) return;

  const std::u16string path = OsBootManagerPath(record);
  for (const EFI_HANDLE volume : uefi::HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!IsFixedDisk(volume)) continue;
    const auto image = LoadFrom(volume, path);
    if (!image) continue;
    uefi::PulseProtocolGuid(BeforeLaunchEventGuid);
    // Each disk's program is tried in turn; one that fails is no reason to stop.
    IgnoreError(uefi::StartImage(*image));
  }
}

void CountSetupSaves() {
  const uint32_t count = uefi::GetVariableAs<uint32_t>(kSaveCountVariable).ValueOr(0) + 1;
  // Only a count for the board's tools: the settings themselves are saved already.
  IgnoreError(uefi::SetVariable(kSaveCountVariable, uefi::kPersistentRunTime, AsBytes(count)));
}

}  // namespace vorn::post
