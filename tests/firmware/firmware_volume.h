// Serves the files of a firmware volume.
#pragma once

#include <map>

#include "platform/base/byte_reader.h"
#include "platform/uefi/abi/firmware_volume.h"

namespace vorn::test {

class FirmwareVolume : public EFI_FIRMWARE_VOLUME2_PROTOCOL {
 public:
  explicit FirmwareVolume(ByteReader volume);

  EFI_HANDLE Connect();

 private:
  struct File {
    EFI_FV_FILETYPE type;
    Bytes contents;
  };

  EFI_STATUS WholeFile(const EFI_GUID* name, void** buffer, size_t* size, EFI_FV_FILETYPE* type,
                       uint32_t*, uint32_t*);
  EFI_STATUS Section(const EFI_GUID* name, EFI_SECTION_TYPE type, size_t instance, void** buffer,
                     size_t* size, uint32_t*);
  EFI_STATUS NextFile(void* key, EFI_FV_FILETYPE* type, EFI_GUID* name, uint32_t*, size_t* size);

  std::map<EFI_GUID, File> files_;
};

}  // namespace vorn::test
