// Writes firmware volumes: sections go into files, and files into a volume.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/abi/firmware_volume.h"

namespace vorn::tools {

Bytes MakeSection(EFI_SECTION_TYPE type, ByteSpan data);
Bytes MakeFreeformSection(const EFI_GUID& subtype, ByteSpan data);

// The sections one after another, each aligned, as a file or an enclosing section holds them.
Bytes JoinSections(const std::vector<Bytes>& sections);

Bytes MakeFile(const EFI_GUID& name, EFI_FV_FILETYPE type, ByteSpan contents);
Bytes MakeVolume(const std::vector<Bytes>& files);

}  // namespace vorn::tools
