#include "platform/uefi/firmware_volume.h"

#include "platform/uefi/abi/image.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocol.h"

namespace vorn::uefi {

Result<FirmwareFile> FirmwareFileOf(EFI_HANDLE image) {
  const auto* loaded = TRY(RequireOn<EFI_LOADED_IMAGE_PROTOCOL>(image));
  const DevicePath path = TRY(DevicePath::From(loaded->FilePath));
  const auto node = path.Find(DevicePathKind::kFirmwareFile);
  if (!node) return EFI_UNSUPPORTED;
  return FirmwareFile{loaded->DeviceHandle, TRY(node->As<EFI_GUID>())};
}

Result<Buffer> ReadSection(const FirmwareFile& file, EFI_SECTION_TYPE type, size_t instance) {
  auto* volume = TRY(RequireOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(file.volume));
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(volume->ReadSection(volume, &file.name, type, instance, &data, &size, &authentication));
  return Buffer::Adopt(data, size);
}

Result<Buffer> ReadFvRawSection(const EFI_GUID& name) {
  for (const EFI_HANDLE volume : HandlesWith<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    if (auto section = ReadSection({volume, name}, EFI_SECTION_RAW)) return section;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorn::uefi
