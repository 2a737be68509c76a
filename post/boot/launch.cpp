#include "post/boot/launch.h"

#include <array>

#include "engine/core/flow_state.h"
#include "engine/core/hooks.h"
#include "engine/core/notice_box.h"
#include "engine/flow/post_flow.h"
#include "engine/strings/hii_strings.h"
#include "platform/base/format.h"
#include "platform/hardware/profile.h"
#include "platform/protocols/board_post.h"
#include "platform/uefi/abi/firmware_volume.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/image.h"
#include "platform/uefi/services.h"
#include "platform/uefi/status_code.h"
#include "post/boot/boot_entries.h"
#include "post/boot/boot_image.h"
#include "post/boot/legacy_bios.h"
#include "post/boot/legacy_priorities.h"
#include "post/boot/option_lists.h"
#include "post/boot/ports.h"
#include "post/core/bgrt.h"
#include "post/core/graphics_screen.h"
#include "post/core/images.h"
#include "post/text/text_screen.h"
#include "resources/strings/post.h"
#include "resources/strings/prompts.h"

namespace vorn::post {
namespace {

using engine::Flow;
using engine::RunHook;
using uefi::DevicePath;

constexpr uint32_t kReadyToBootCode = 0x03051001;
constexpr uint32_t kLoadFailedCode = 0x03051002;
constexpr uint32_t kStartFailedCode = 0x03051003;

// What the old shell and the new one install when they start.
constexpr std::array kShellProtocols = {"47C7B223-C42A-11D2-8E57-00A0C969723B"_guid,
                                        "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid};
constexpr size_t kShellTextMode = 3;

// Whether the user has been told why the last boot of a chosen entry failed.
struct ChosenBoot {
  bool explained = false;
};

struct ShellWatch {
  std::array<uefi::Event, kShellProtocols.size()> events;
};

bool IsFastBoot() { return Flow().boot_flow_request() == BootFlow::kFastBoot; }

void CloseShellNotifications() { Global<ShellWatch>() = {}; }

// A shell writes on the console as it finds it, so the logo has to go.
void ShellStartedNotify() {
  ClearBgrtDisplayedStatus();
  ClearGraphicsScreen();
  CloseShellNotifications();
  if (const auto console = uefi::TextOutput::Console()) {
    console.Clear();
    console.EnableCursor(true);
    // Without that mode the shell has the one the console is in.
    IgnoreError(console.SetMode(kShellTextMode));
  }
}

void RegisterShellNotifications() {
  for (size_t i = 0; i < kShellProtocols.size(); ++i) {
    Global<ShellWatch>().events[i] =
        uefi::Event::OnProtocol(kShellProtocols[i], ShellStartedNotify).ValueOr({});
  }
}

void PrepareForImage() {
  RunHook(engine::BeforeStartImageHook, engine::CancelPostTimeout);
  CloseShellNotifications();
  ReturnToLogoScreenMode();
  uefi::PulseProtocolGuid(BeforeLaunchEventGuid);
  RegisterShellNotifications();
}

void PrepareForLegacyBios() {
  RunHook(engine::BootLaunchHook);
  RemoveBootLogoTable();
}

EFI_STATUS SignalReadyToBoot() {
  TRY(uefi::Event::InGroup(EFI_EVENT_GROUP_READY_TO_BOOT, [] {})).Signal();
  uefi::ReportStatusCode(EFI_PROGRESS_CODE, kReadyToBootCode);
  return EFI_SUCCESS;
}

EFI_STATUS LaunchOutside(const DevicePath& path) {
  path.BeginsWith(DevicePathKind::kBbs) ? PrepareForLegacyBios() : PrepareForImage();
  const auto* outside = uefi::Locate<OutsideBootProtocol>();
  const EFI_STATUS status = outside ? outside->Launch() : EFI_UNSUPPORTED;
  uefi::PulseProtocolGuid(AfterLaunchEventGuid);
  return status;
}

EFI_STATUS LaunchLegacy(const DevicePath& path) {
  if (IsConsoleInGraphicsMode()) {
    SetConsoleMode(EfiConsoleControlScreenText);
    ClearBgrtDisplayedStatus();
  }
  PrepareForLegacyBios();
  const auto bios = LocateLegacyBios();
  const EFI_STATUS status = bios ? BootLegacy(**bios, path.get()) : bios.status();
  ShowSecureBootViolationLegacy(status);
  RunHook(engine::BeforeLoadImageHook);
  return status;
}

EFI_STATUS StartImage(EFI_HANDLE image, ByteSpan optional_data) {
  if (const auto console = uefi::TextOutput::Console()) console.EnableCursor(false);
  if (auto* loaded = uefi::ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = optional_data.empty() ? nullptr : optional_data.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(optional_data.size());
  }
  PrepareForImage();
  hardware::ProfileMark("loader starts");
  hardware::ReportProfileRate();
  const EFI_STATUS status = uefi::StartImage(image);
  CloseShellNotifications();
  RunHook(engine::AfterStartImageHook);
  uefi::PulseProtocolGuid(AfterLaunchEventGuid);
  ClearGraphicsScreen();
  return status;
}

EFI_STATUS LaunchImage(const DevicePath& path, ByteSpan optional_data, ReportFailure report) {
  const uefi::ApplicationTpl level;
  const auto report_error = [report](uint32_t code) {
    if (report == ReportFailure::kYes) uefi::ReportStatusCode(EFI_MAJOR_ERROR_CODE, code);
  };

  const auto image = LoadBootImage(path);
  if (!image) {
    report_error(kLoadFailedCode);
    return image.status();
  }
  const EFI_STATUS status = StartImage(*image, optional_data);
  if (IsError(status)) {
    report_error(kStartFailedCode);
    ClearConsole(TextAttribute(EFI_WHITE, EFI_BLACK));
    MarkRowsDirty(0, ScreenRows() - 1);
  } else {
    ClearBgrtDisplayedStatus();
  }
  return status;
}

// Works on a copy: the image may enter setup, and keeps a pointer to the optional data.
EFI_STATUS LaunchAsBootCurrent(BootOption option) {
  // Only tells the loader which option it is; it boots without.
  IgnoreError(
      uefi::SetVariable(kBootCurrentVariable, uefi::kVolatileRunTime, AsBytes(option.number)));
  const EFI_STATUS status =
      LaunchLoadOption(option.path, option.optional_data, ReportFailure::kYes);
  // The launch's own status is what the caller hears.
  IgnoreError(uefi::DeleteVariable(kBootCurrentVariable));
  return status;
}

// Launches `file` behind the path of each handle with that protocol, up to the first success.
EFI_STATUS LaunchFromAny(const EFI_GUID& protocol, const DevicePath& file) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (EFI_HANDLE handle : uefi::HandlesWith(protocol)) {
    const auto volume = DevicePath::Of(handle);
    if (!volume) continue;
    status = LaunchLoadOption(volume->Joined(file), {}, ReportFailure::kNo);
    if (!IsError(status)) break;
  }
  return status;
}

EFI_STATUS BootChosenEntry(size_t index) {
  RunHook(engine::BootNowHook);
  if (BootOptions().options.empty()) return EFI_NOT_FOUND;
  const auto entry = FindBootEntry(index);
  if (!entry) return EFI_OUT_OF_RESOURCES;
  const BootOption& option = *entry->option;
  if (option.IsLegacyGroup() && IsError(MoveLegacyDeviceFirst(option, entry->position))) {
    return EFI_UNSUPPORTED;
  }
  const auto marker = uefi::Installation::Make(BootNowMarkerGuid, nullptr);
  return LaunchAsBootCurrent(option);
}

}  // namespace

EFI_STATUS LaunchLoadOption(const DevicePath& path, ByteSpan optional_data, ReportFailure report) {
  const engine::PostFlowState earlier = Flow().StartLaunch();
  ScopeExit restore_state([earlier] { Flow().RestorePostFlowState(earlier); });
  TRY(SignalReadyToBoot());
  Port<DriveSecurityPort>().FreezeHddSecurity();

  if (IsFastBoot()) {
    restore_state.Dismiss();
    return LaunchOutside(path);
  }
  SetScreenSize(kMaxScreenColumns, kMaxScreenRows);
  if (!path.BeginsWith(DevicePathKind::kBbs)) return LaunchImage(path, optional_data, report);

  const EFI_STATUS status = LaunchLegacy(path);
  Flow().RestorePostFlowState(earlier);
  uefi::PulseProtocolGuid(AfterLaunchEventGuid);
  return status;
}

EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> order) {
  const BootOption* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;
  // Without priorities the legacy BIOS keeps its own order.
  if (!IsFastBoot()) IgnoreError(SetLegacyBootPriorities(*option, order));
  return LaunchAsBootCurrent(*option);
}

EFI_STATUS BootNowByIndex(size_t index) {
  const size_t boxes = SecureBootViolationsShown();
  const EFI_STATUS status = BootChosenEntry(index);
  Global<ChosenBoot>().explained = SecureBootViolationsShown() != boxes;
  return status;
}

void ReportBootFailure(EFI_STATUS status) {
  if (!IsError(status) || Global<ChosenBoot>().explained) return;
  engine::ShowNoticeBox(engine::OwnText(strings::kErrorTitle),
                        WideSPrint(engine::OwnText(strings::kBootFailedMessage), status));
}

EFI_STATUS LaunchFirmwareVolumeFile(const EFI_GUID& file) {
  return LaunchFromAny(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid,
                       DevicePath().With(DevicePathKind::kFirmwareFile, AsBytes(file)));
}

EFI_STATUS LaunchFileFromAnyVolume(std::u16string_view file) {
  return LaunchFromAny(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, DevicePath().WithFile(file));
}

}  // namespace vorn::post
