// Links: update update_support
// Any file as a firmware image: the capsule header, the volumes, files and sections, nesting and
// LZMA.
#include "platform/base/assert.h"
#include "tests/firmware/firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/update/support/image_samples.h"
#include "tools/capsule/capsule_writer.h"
#include "tools/volume/volume_writer.h"
#include "update/flash/image_search.h"

namespace vorn::test {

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

void FuzzOne(ByteSpan input) {
  Firmware firmware;
  InstallDecompressService(firmware);
  const auto image = update::SkipCapsuleHeader(input);
  if (!image) return;
  VORN_ASSERT(image->size() <= input.size());
  update::ImageSearch search(*image);
  for (const auto& file : {std::optional(kFlashDriverFileGuid), std::optional<EFI_GUID>()}) {
    if (const auto found = search.FindFfsSection(file, EFI_SECTION_PE32)) {
      VORN_ASSERT(found->header_size <= found->whole.size());
    }
  }
}

}  // namespace vorn::test
