#include "update/flash/flash_update.h"

#include <chrono>
#include <cstring>

#include "platform/base/build_settings.h"
#include "platform/base/byte_reader.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/hardware/registers.h"
#include "platform/protocols/console_control.h"
#include "platform/uefi/abi/hob.h"
#include "platform/uefi/console.h"
#include "platform/uefi/event.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/image.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "post/boot/update_capsule.h"
#include "update/flash/image_search.h"

namespace vorn::update {
namespace {

using namespace std::chrono_literals;

constexpr auto kSettleTime = 500ms;
constexpr auto kResetDelay = 5s;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kResetFailedCode = 0x55;
constexpr std::u16string_view kNoDriverMessage = u"Updating failed!";

// The progress callback has no context of its own, so the write in progress is kept here.
struct FlashProgress {
  FlashScreen* screen = nullptr;
  const uint32_t* remaining = nullptr;
  uint32_t total = 0;
};

void FlashProgressCallback() {
  const FlashProgress& progress = Global<FlashProgress>();
  if (!progress.screen || !progress.remaining) return;
  const uint32_t remaining = *progress.remaining;
  if (remaining > progress.total) return;
  progress.screen->ShowProgress(progress.total - remaining, progress.total);
}

void IgnoreProgress() {}

// Resets the machine once the update is done, whatever the screen is still doing.
void ResetTimerCallback() { uefi::ResetSystem(EfiResetCold); }

// Its first call locks console input and a second one with the same password unlocks it, so a
// lock that was taken must be given back exactly once.
class ConsoleInputLock : Pinned {
 public:
  ConsoleInputLock() { locked_ = Toggle(); }
  ~ConsoleInputLock() { Unlock(/*thorough=*/false); }

  // Keeps the lock past this object, for FinishUpdate to give back.
  void Keep() { locked_ = false; }

  static bool Toggle() {
    auto* control = uefi::Locate<EFI_CONSOLE_CONTROL_PROTOCOL>();
    if (!control) return false;
    // Without the lock the keys merely stay live during the flash.
    IgnoreError(ToggleConsoleInputLock(*control, std::u16string(Settings().console_lock_password)));
    return true;
  }

  // Drops the keys that were pressed meanwhile.
  static void ResetInput(bool thorough) {
    if (const auto input = uefi::TextInput::Console()) input.Reset(thorough);
  }

 private:
  void Unlock(bool thorough) {
    if (std::exchange(locked_, false)) Toggle();
    ResetInput(thorough);
  }

  bool locked_ = false;
};

void RemoveFlashProtocols() {
  void* const earlier = uefi::LocateInterface(FlashProtocol::kGuid);
  if (!earlier) return;
  for (EFI_HANDLE handle : uefi::HandlesWith<FlashProtocol>()) {
    // What will not be withdrawn stays beside the new driver's own; loading goes on.
    IgnoreError(uefi::UninstallInterface(handle, FlashProtocol::kGuid, earlier));
  }
}

std::u16string DriverError(const FlashInfoRecord* info) {
  if (!info || !info->error) return std::u16string(kNoDriverMessage);
  // The driver's text is read no further than the message can hold.
  const size_t length = strnlen(info->error, kFlashMessageSize - 1);
  return Widen(std::string_view(info->error, length));
}

bool ClaimsMoreThanGiven(ByteSpan image) {
  const ByteReader in(image);
  if (in.ReadAt<EFI_GUID>(0).ValueOr({}) != kFirmwareCapsuleGuid) return false;
  const auto claimed = in.ReadAt<uint32_t>(offsetof(FirmwareCapsuleHeader, CapsuleImageSize));
  return !claimed || *claimed > image.size();
}

}  // namespace

EFI_STATUS LoadFlashDriver(BiosImageFile image) {
  ImageSearch search(TRY(SkipCapsuleHeader(image)));
  const FoundItem section = TRY(search.FindFfsSection(kFlashDriverFileGuid, EFI_SECTION_PE32));
  RemoveFlashProtocols();
  const ByteSpan driver = section.body();
  // A driver that failed verification is loaded all the same; the wrapper unloads it.
  return uefi::StartImage(TRY(uefi::LoadImage(driver)));
}

EFI_STATUS CheckFlashImage(BiosImageFile image, EFI_STATUS status, FlashProtocol& flash) {
  // The driver learns the image's size only from its capsule header: a header that claims more
  // than was read would have it read past the buffer.
  if (ClaimsMoreThanGiven(image)) return EFI_UNSUPPORTED;
  if (flash.info && flash.info->control) *flash.info->control = FlashProtocol::kControl;
  if (flash.Check(image.data(), IgnoreProgress, FlashProtocol::kMode) != 0) return EFI_UNSUPPORTED;
  return status;
}

FlashOutcome FlashImage(BiosImageFile image, FlashScreen& screen) {
  auto* flash = uefi::Locate<FlashProtocol>();
  if (!flash) return {EFI_NOT_FOUND, std::u16string(kNoDriverMessage)};
  ConsoleInputLock lock;
  ConsoleInputLock::ResetInput(/*thorough=*/false);
  screen.ShowFlashWorkingState();

  FlashInfoRecord* info = flash->info;
  FlashProgress& progress = Global<FlashProgress>();
  progress = {&screen, info ? info->remaining : nullptr, 0};
  if (progress.remaining) progress.total = *progress.remaining;
  if (info && info->control) *info->control = FlashProtocol::kControl;
  const int32_t answer = flash->Flash(image.data(), FlashProgressCallback, FlashProtocol::kMode);
  progress = {};
  if (answer != 0) return {EFI_UNSUPPORTED, DriverError(info)};
  lock.Keep();
  uefi::Stall(kSettleTime);
  return {};
}

void FinishUpdate(FlashScreen& screen) {
  auto timer = uefi::Event::After(kResetDelay, ResetTimerCallback, TPL_NOTIFY);
  ConsoleInputLock::Toggle();
  ConsoleInputLock::ResetInput(/*thorough=*/true);
  screen.ShowNotice(FlashScreen::Notice::kUpdated);
  uefi::ResetSystem(EfiResetCold);
  for (;;) {
    hardware::WritePort<uint8_t>(kPostCodePort, kResetFailedCode);
    uefi::Stall(kSettleTime);
  }
}

Result<BiosImageFile> FindUpdateCapsule() { return post::FindUpdateCapsuleHob(); }

void RunAutomaticCapsuleUpdate(FlashScreen& screen) {
  if (uefi::BootMode() != BOOT_ON_FLASH_UPDATE) return;
  const auto flashed = [&]() -> EFI_STATUS {
    const BiosImageFile image = TRY(FindUpdateCapsule());
    TRY(LoadFlashDriver(image));
    FlashProtocol& flash = *TRY(uefi::Require<FlashProtocol>());
    TRY(CheckFlashImage(image, EFI_SUCCESS, flash));
    return FlashImage(image, screen).status;
  }();
  if (flashed == EFI_SUCCESS) FinishUpdate(screen);
  screen.ShowNotice(FlashScreen::Notice::kUpdateFailed);
}

}  // namespace vorn::update
