// Links: toolkit graphics_support
// Any file as a board's image, all the way from the protocol to the screen.
#include "graphics/canvas.h"
#include "platform/base/global.h"
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/graphics/support/pictures.h"
#include "tests/graphics/support/png_samples.h"
#include "tests/toolkit/images/picture_files.h"
#include "toolkit/images/image_cache.h"

namespace vorn::test {

std::vector<Bytes> FuzzSeeds() {
  std::vector<Bytes> seeds = {BmpFile(3, 2, 8, Bytes(8, 1), {0x102030, 0xF0E0D0})};
  for (const PngSample& sample : PngSamples()) seeds.push_back(EncodePng(sample.file));
  return seeds;
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;

  // With its checksums wrong, a damaged PNG would get no further than its first chunk.
  Bytes& file = Global<Bytes>() = ToBytes(input);
  if (!file.empty() && file.front() == 0x89) MendPngChecksums(file);

  ImageResourceProtocol store{
      .GetImage = [](const EFI_GUID*, uint32_t, const void** data, size_t* size) {
        *data = Global<Bytes>().data();
        *size = Global<Bytes>().size();
        return EFI_SUCCESS;
      }};
  firmware->Install(store);
  if (const auto* image = toolkit::CImageCache::GetInstance().LoadByResource(kGuiImageSet, 1)) {
    VORN_ASSERT(!image->empty());
    graphics::Bitmap screen = FilledBitmap(16, 16);
    graphics::Canvas canvas(screen);
    canvas.DrawBitmap(*image, graphics::Point{-1, 2});
    canvas.DrawBitmap(*image, graphics::Rect{0, 0, 20, 7});
  }
  firmware->Remove<ImageResourceProtocol>();
}

}  // namespace vorn::test
