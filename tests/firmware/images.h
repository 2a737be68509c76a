// LoadImage and StartImage. An "image" here is a few bytes that stand for a function of the test.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/base/scope.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/device_path.h"

namespace vorn::test {

class Programs {
 public:
  using Entry = std::function<EFI_STATUS(EFI_HANDLE image)>;
  struct Program {
    Entry entry;
    EFI_STATUS load_status;
  };

  // The bytes to put into a file or a PE32 section. LoadImage answers them with `load_status`.
  Bytes Define(Entry entry, EFI_STATUS load_status = EFI_SUCCESS);
  Result<Program> Find(ByteSpan image) const;

 private:
  std::map<Bytes, Program> programs_;
};

class Images : Pinned {
 public:
  static void Serve(EFI_BOOT_SERVICES& services);

  // An image handle as the firmware makes it for a driver that it loaded from there.
  EFI_HANDLE AddImage(EFI_HANDLE device, const uefi::DevicePath& file);
  EFI_HANDLE AddImageFromVolume(EFI_HANDLE volume, const EFI_GUID& file);

  std::vector<uefi::DevicePath> load_attempts;

 private:
  struct Image {
    EFI_LOADED_IMAGE_PROTOCOL protocol{};
    uefi::DevicePath file;
    Programs::Entry entry;
  };

  EFI_STATUS Load(const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan source, EFI_HANDLE* handle);
  EFI_STATUS Unload(EFI_HANDLE handle);

  std::map<EFI_HANDLE, std::unique_ptr<Image>> images_;
};

}  // namespace vorn::test
