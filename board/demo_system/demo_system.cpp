// What the demonstration disk boots: it says how it was started, and restarts on a key.
#include "platform/base/format.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/file.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "platform/uefi/variable.h"

namespace vorn::board {
namespace {

Result<uefi::VolumeInfo> VolumeOf(EFI_HANDLE image) {
  const auto* loaded = TRY(uefi::RequireOn<EFI_LOADED_IMAGE_PROTOCOL>(image));
  return TRY(uefi::File::OpenVolume(loaded->DeviceHandle)).Volume();
}

std::u16string Greeting(EFI_HANDLE image) {
  std::u16string text =
      WideSPrint(u"\r\n  Demonstration system started from %s", VolumeOf(image).ValueOr({}).label);
  if (const auto option = uefi::GetVariableAs<uint16_t>({u"BootCurrent"}))
    text += WideSPrint(u" by Boot%04X", *option);
  return text + u".\r\n\r\n  Press Enter to restart, then DEL or F2 to enter setup.\r\n";
}

}  // namespace

EFI_STATUS RunDemoSystem(EFI_HANDLE image) {
  const EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  TRY(uefi::Boot().SetWatchdogTimer(0, 0, 0, nullptr));
  TRY(system.ConOut->SetAttribute(system.ConOut, EFI_LIGHTGRAY));
  TRY(system.ConOut->ClearScreen(system.ConOut));
  TRY(system.ConOut->OutputString(system.ConOut, Greeting(image).c_str()));

  for (EFI_INPUT_KEY key{}; key.UnicodeChar != CHAR_CARRIAGE_RETURN;) {
    size_t index = 0;
    TRY(uefi::Boot().WaitForEvent(1, &system.ConIn->WaitForKey, &index));
    // Any key but Enter is waited past, whatever it was.
    IgnoreError(system.ConIn->ReadKeyStroke(system.ConIn, &key));
  }
  uefi::ResetSystem(EfiResetCold);
  return EFI_SUCCESS;
}

}  // namespace vorn::board
