// QEMU starts this in place of a kernel. It turns the machine into the reference board: it has the
// firmware dispatch the board's volume, and then hands over to the board's boot manager.
#include <algorithm>

#include "board/common/board.h"
#include "platform/uefi/abi/firmware_volume.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

EFI_STATUS DispatchVolume(ByteSpan volume) {
  const auto* services =
      static_cast<EFI_DXE_SERVICES*>(uefi::FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
  if (!services) return EFI_UNSUPPORTED;

  // The firmware goes on reading the volume after this image is gone.
  EFI_PHYSICAL_ADDRESS address = 0;
  const size_t pages = AlignUp(volume.size(), EFI_PAGE_SIZE) / EFI_PAGE_SIZE;
  TRY(uefi::Boot().AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address));
  auto* copy = reinterpret_cast<uint8_t*>(address);
  std::ranges::copy(volume, copy);

  EFI_HANDLE handle = nullptr;
  TRY(services->ProcessFirmwareVolume(copy, volume.size(), &handle));
  return services->Dispatch();
}

}  // namespace

EFI_STATUS LoadBoard(EFI_HANDLE) {
  // A watchdog that cannot be stopped is the firmware's, and stops with the boot.
  IgnoreError(uefi::Boot().SetWatchdogTimer(0, 0, 0, nullptr));
  TRY(DispatchVolume(Volume()));
  return TRY(uefi::Require<BootManagerProtocol>())->Run();
}

}  // namespace vorn::board
