// Reading the files of the firmware's own volumes.
#pragma once

#include "platform/uefi/abi/firmware_volume.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

// Where an image was loaded from.
struct FirmwareFile {
  EFI_HANDLE volume;
  EFI_GUID name;
};

Result<FirmwareFile> FirmwareFileOf(EFI_HANDLE image);

// A section's data, without its header.
Result<Buffer> ReadSection(const FirmwareFile& file, EFI_SECTION_TYPE type, size_t instance = 0);

// The raw section of that file in the first volume that has it.
Result<Buffer> ReadFvRawSection(const EFI_GUID& name);

// The files of one volume, in the volume's order.
class FirmwareFileWalk {
 public:
  static Result<FirmwareFileWalk> Start(EFI_HANDLE volume);

  // The next file's name, of whatever type; EFI_NOT_FOUND after the last.
  Result<EFI_GUID> Next();
  // A whole file of the volume, with its sections' headers.
  Result<Buffer> ReadFile(const EFI_GUID& name) const;

 private:
  FirmwareFileWalk(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, Buffer key)
      : volume_(&volume), key_(std::move(key)) {}

  EFI_FIRMWARE_VOLUME2_PROTOCOL* volume_;
  Buffer key_;  // Where the walk stands, in the volume's own terms.
};

// Where a volume lies in memory, and how long its blocks make it.
struct VolumeExtent {
  uint64_t base;
  uint64_t size;
};

Result<VolumeExtent> ExtentOfVolume(EFI_HANDLE volume);

}  // namespace vorn::uefi
