#include "tests/update/support/image_samples.h"

#include "platform/uefi/abi/sections.h"

namespace vorn::test {

void InstallDecompressService(Firmware& firmware) {
  static EFI_DECOMPRESS_PROTOCOL decompress{
      .GetInfo = [](auto...) { return EFI_UNSUPPORTED; },
      .Decompress = [](auto...) { return EFI_UNSUPPORTED; },
  };
  firmware.Install(decompress);
}

}  // namespace vorn::test
