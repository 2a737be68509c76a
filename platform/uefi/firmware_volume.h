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

}  // namespace vorn::uefi
