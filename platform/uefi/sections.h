// Unpacking the sections of a firmware file through the firmware's own services.
#pragma once

#include "platform/uefi/abi/sections.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

// A guided section's data stream, from the extraction service installed under the GUID that the
// section names (EFI_NOT_FOUND without one). `section` is the whole section, header included.
Result<Buffer> ExtractGuidedSection(const EFI_GUID& definition, ByteSpan section);

// What the standard decompression needs for `packed`, asked before either buffer is made.
struct DecompressSizes {
  uint32_t output = 0;
  uint32_t scratch = 0;
};

class Decompressor {
 public:
  explicit Decompressor(EFI_DECOMPRESS_PROTOCOL& decompress) : decompress_(&decompress) {}

  Result<DecompressSizes> SizesOf(ByteSpan packed) const;
  // The buffers must have the sizes that SizesOf gave.
  EFI_STATUS Decompress(ByteSpan packed, MutableByteSpan output, MutableByteSpan scratch) const;

 private:
  EFI_DECOMPRESS_PROTOCOL* decompress_;
};

}  // namespace vorn::uefi
