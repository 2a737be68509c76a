/*
 * Encodes small PNG files in memory and decodes them through the registered decoders, to check
 * pixels, the opaque mark and refusals.
 */
#include <gtest/gtest.h>

#include "graphics/image_decoder.h"
#include "tests/graphics/support/png_samples.h"

namespace vorn::graphics {
namespace {

Result<Bitmap> Decode(ByteSpan file) {
  MemoryStream stream(file);
  const auto decoder = FindRegisteredDecoder(stream);
  return decoder ? decoder->Decode(stream) : EFI_NOT_FOUND;
}

TEST(PngDecoder, ReadsEveryFormOfPixel) {
  for (const auto& [file, pixels] : test::PngSamples()) {
    const auto bitmap = Decode(test::EncodePng(file));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(std::vector(bitmap->pixels().begin(), bitmap->pixels().end()), pixels);
    // Judged by the last pixel alone, so a sample with any translucency has to end in a
    // translucent pixel.
    EXPECT_EQ(bitmap->opaque(), AlphaOf(pixels.back()) == kOpaqueAlpha);
  }
}

TEST(PngDecoder, RefusesFilesThatLackTheirPixels) {
  test::PngFile file = test::PngSamples().front().file;
  const Bytes whole = test::EncodePng(file);
  // Length, type and checksum of an empty chunk, four bytes each; no pixels are lost with it.
  constexpr size_t kEndChunk = 12;
  for (size_t size = 0; size < whole.size() - kEndChunk; ++size) {
    EXPECT_FALSE(Decode(ByteSpan(whole).first(size))) << size;
  }
  // Only the stated sides change, not the pixel data.
  for (const uint32_t side : {0U, 3U, 5000U, 0x7FFFFFFFU}) {
    file.width = file.height = side;
    EXPECT_EQ(Decode(test::EncodePng(file)).status(), EFI_UNSUPPORTED) << side;
  }
}

}  // namespace
}  // namespace vorn::graphics
