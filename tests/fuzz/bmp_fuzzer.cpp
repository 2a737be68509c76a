// Links: graphics
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/toolkit/images/picture_files.h"

namespace vorn::test {

// Decodes arbitrary bytes as a BMP, with one small picture per colour depth as seeds, and checks
// that a decoded image has exactly width times height pixels.
std::vector<Bytes> FuzzSeeds() {
  std::vector<Bytes> seeds;
  for (const uint16_t depth : {1, 4, 8, 24, 32}) {
    seeds.push_back(BmpFile(3, 2, depth, Bytes(24, 1), {0x102030, 0xF0E0D0}));
  }
  return seeds;
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  const auto image = graphics::DecodeBmpToBlt(input);
  if (!image) return;
  VORN_ASSERT(image->pixels().size() == size_t{image->width()} * image->height());
  // At one bit per pixel, a byte of input holds eight pixels, so a header cannot claim more than
  // the file could carry.
  VORN_ASSERT(image->pixels().size() <= input.size() * 8);
}

}  // namespace vorn::test
