// Links: update update_support
// Any file as a firmware image: the capsule header, the volumes, files and sections, nesting and
// LZMA.
#include "platform/uefi/abi/sections.h"
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/update/support/image_samples.h"
#include "tools/capsule/capsule_writer.h"
#include "tools/volume/volume_writer.h"
#include "update/flash/image_search.h"

namespace vorn::test {

// Searches arbitrary bytes for a PE32 section, behind a capsule header if there is one. The seeds
// are capsules with a driver in each placement, and a bare LZMA section. FuzzOne provides the
// decompression protocol around the search.
std::vector<Bytes> FuzzSeeds() {
  const Bytes driver(300, 'D');
  std::vector<Bytes> seeds;
  for (const auto placement : {tools::DriverPlacement::kPlain, tools::DriverPlacement::kNested,
                               tools::DriverPlacement::kPacked})
    seeds.push_back(
        tools::MakeCapsule(kSampleIdentity, tools::MakeFirmwareVolume(driver, placement)));
  seeds.push_back(tools::MakeLzmaSection(tools::MakeSection(EFI_SECTION_PE32, driver)));
  return seeds;
}

namespace {

void Search(ByteSpan input) {
  const auto image = update::SkipCapsuleHeader(input);
  if (!image) return;
  VORN_ASSERT(image->size() <= input.size());
  // One object serves both lookups, so the second also runs on whatever state the first has left.
  update::ImageSearch search(*image);
  // First the flash driver's file by its GUID, then with no GUID given.
  for (const auto& file : {std::optional(kFlashDriverFileGuid), std::optional<EFI_GUID>()}) {
    if (const auto found = search.FindFfsSection(file, EFI_SECTION_PE32)) {
      // The header is part of the whole, so the size of the contents, whole minus header, cannot
      // wrap below zero.
      VORN_ASSERT(found->header_size <= found->whole.size());
    }
  }
}

}  // namespace

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  InstallDecompressService(*firmware);
  Search(input);
  // By now Search has returned and its ImageSearch is gone, so the protocol is removed only after
  // its last use.
  firmware->Remove<EFI_DECOMPRESS_PROTOCOL>();
}

}  // namespace vorn::test
