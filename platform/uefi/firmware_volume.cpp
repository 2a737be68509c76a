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

Result<FirmwareFileWalk> FirmwareFileWalk::Start(EFI_HANDLE volume) {
  auto* protocol = TRY(RequireOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume));
  return FirmwareFileWalk(*protocol, TRY(Buffer::Allocate(protocol->KeySize)));
}

Result<EFI_GUID> FirmwareFileWalk::Next() {
  EFI_FV_FILETYPE type = EFI_FV_FILETYPE_ALL;
  EFI_GUID name{};
  uint32_t attributes = 0;
  size_t size = 0;
  TRY(volume_->GetNextFile(volume_, key_.data(), &type, &name, &attributes, &size));
  return name;
}

Result<Buffer> FirmwareFileWalk::ReadFile(const EFI_GUID& name) const {
  void* data = nullptr;
  size_t size = 0;
  EFI_FV_FILETYPE type{};
  uint32_t attributes = 0;
  uint32_t authentication = 0;
  TRY(volume_->ReadFile(volume_, &name, &data, &size, &type, &attributes, &authentication));
  return Buffer::Adopt(data, size);
}

Result<VolumeExtent> ExtentOfVolume(EFI_HANDLE volume) {
  auto* blocks = TRY(RequireOn<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL>(volume));
  VolumeExtent extent{};
  TRY(blocks->GetPhysicalAddress(blocks, &extent.base));
  size_t block_size = 0;
  size_t count = 0;
  // The blocks come in runs of one size; the volume ends where the firmware has no run.
  for (EFI_LBA block = 0;
       !IsError(blocks->GetBlockSize(blocks, block, &block_size, &count)) && count != 0;
       block += count) {
    extent.size += uint64_t{block_size} * count;
  }
  return extent;
}

}  // namespace vorn::uefi
