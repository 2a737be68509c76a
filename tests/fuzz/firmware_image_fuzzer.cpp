// Links: update tools_capsule
// Any file as a firmware image: the capsule header, the volumes, files and sections, nesting and
// LZMA.
#include "platform/base/assert.h"
#include "tests/firmware/firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tools/capsule/capsule_writer.h"
#include "tools/volume/volume_writer.h"
#include "update/flash/image_search.h"
#include "update/flash/section_protocols.h"

namespace vorn::test {
namespace {

EFI_DECOMPRESS_PROTOCOL decompress{
    .GetInfo = [](auto...) { return EFI_UNSUPPORTED; },
    .Decompress = [](auto...) { return EFI_UNSUPPORTED; },
};

const tools::ImageIdentity kIdentity{"ZELTA Q9-ULTRA", "43", "01", "03/04/2019"};

}  // namespace

std::vector<Bytes> FuzzSeeds() {
  const Bytes driver(300, 'D');
  std::vector<Bytes> seeds;
  for (const auto placement : {tools::DriverPlacement::kPlain, tools::DriverPlacement::kNested,
                               tools::DriverPlacement::kPacked})
    seeds.push_back(tools::MakeCapsule(kIdentity, tools::MakeFirmwareVolume(driver, placement)));
  seeds.push_back(tools::MakeLzmaSection(tools::MakeSection(EFI_SECTION_PE32, driver)));
  return seeds;
}

void FuzzOne(ByteSpan input) {
  Firmware firmware;
  firmware.Install(decompress);
  const auto image = update::SkipCapsuleHeader(input);
  if (!image) return;
  VORN_ASSERT(image->size() <= input.size());
  update::ImageSearch search(*image);
  for (const auto& file : {std::optional(kFlashDriverFileGuid), std::optional<EFI_GUID>()}) {
    if (const auto found = search.FindSection(file, EFI_SECTION_PE32)) {
      VORN_ASSERT(found->header_size <= found->whole.size());
    }
  }
}

}  // namespace vorn::test
