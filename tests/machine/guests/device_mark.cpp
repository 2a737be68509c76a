// A loader that says on what kind of drive it was started, and returns, so that the boot goes on
// to the next entry, and at last into setup.
#include "platform/uefi/abi/image.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocol.h"
#include "tests/machine/guests/report.h"

namespace vorn::guest {
namespace {

// The first that the drive's path holds, as the boot pages would picture it.
std::u16string_view DriveKind(const uefi::DevicePath& path) {
  constexpr std::pair<DevicePathKind, std::u16string_view> kKinds[] = {
      {DevicePathKind::kCdRom, u"cd"},
      {DevicePathKind::kUsb, u"usb"},
      {DevicePathKind::kNvme, u"nvme"},
      {DevicePathKind::kSata, u"sata"},
  };
  for (const auto& [kind, name] : kKinds) {
    if (path.Has(kind)) return name;
  }
  return u"other";
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE image) {
  const auto* loaded = uefi::ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const auto path = loaded ? uefi::DevicePath::Of(loaded->DeviceHandle) : EFI_NOT_FOUND;
  Report(u"device mark: started from %s", path ? DriveKind(*path) : u"nowhere");
  return EFI_SUCCESS;
}

}  // namespace vorn::guest
