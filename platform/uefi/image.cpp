#include "platform/uefi/image.h"

#include "platform/uefi/services.h"

namespace vorn::uefi {
namespace {

Result<EFI_HANDLE> Load(bool boot_selection, const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan image) {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status =
      Boot().LoadImage(boot_selection, ImageHandle(), path, image.data(), image.size(), &handle);
  if (IsError(status)) {
    // The load's own failure is what the caller hears.
    if (handle) IgnoreError(UnloadImage(handle));
    return status;
  }
  return handle;
}

}  // namespace

Result<EFI_HANDLE> LoadImage(const EFI_DEVICE_PATH_PROTOCOL* path) { return Load(true, path, {}); }

Result<EFI_HANDLE> LoadImage(ByteSpan image) { return Load(false, nullptr, image); }

EFI_STATUS StartImage(EFI_HANDLE image) { return Boot().StartImage(image, nullptr, nullptr); }

EFI_STATUS UnloadImage(EFI_HANDLE image) { return Boot().UnloadImage(image); }

}  // namespace vorn::uefi
