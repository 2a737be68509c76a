#include "platform/uefi/sections.h"

#include "platform/uefi/protocol.h"

namespace vorn::uefi {
namespace {

uint32_t SizeOf(ByteSpan bytes) { return static_cast<uint32_t>(bytes.size()); }

}  // namespace

Result<Buffer> ExtractGuidedSection(const EFI_GUID& definition, ByteSpan section) {
  auto* extraction =
      static_cast<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*>(LocateInterface(definition));
  if (!extraction) return EFI_NOT_FOUND;
  void* output = nullptr;
  size_t output_size = 0;
  uint32_t authentication = 0;
  TRY(extraction->ExtractSection(extraction, section.data(), &output, &output_size,
                                 &authentication));
  return Buffer::Adopt(output, output_size);
}

Result<DecompressSizes> Decompressor::SizesOf(ByteSpan packed) const {
  DecompressSizes sizes;
  TRY(decompress_->GetInfo(decompress_, packed.data(), SizeOf(packed), &sizes.output,
                           &sizes.scratch));
  return sizes;
}

EFI_STATUS Decompressor::Decompress(ByteSpan packed, MutableByteSpan output,
                                    MutableByteSpan scratch) const {
  return decompress_->Decompress(decompress_, packed.data(), SizeOf(packed), output.data(),
                                 SizeOf(output), scratch.data(), SizeOf(scratch));
}

}  // namespace vorn::uefi
