#include "platform/uefi/load_file.h"

namespace vorn::uefi {

Result<size_t> LoadFileSize(EFI_LOAD_FILE_PROTOCOL& device, const DevicePath& path) {
  size_t size = 0;
  const EFI_STATUS status = device.LoadFile(&device, path.get(), false, &size, nullptr);
  if (status == EFI_BUFFER_TOO_SMALL) return size;
  return IsError(status) ? status : EFI_PROTOCOL_ERROR;  // An empty buffer cannot take a file.
}

EFI_STATUS LoadFile(EFI_LOAD_FILE_PROTOCOL& device, const DevicePath& path, MutableByteSpan into) {
  size_t size = into.size();
  return device.LoadFile(&device, path.get(), false, &size, into.data());
}

}  // namespace vorn::uefi
