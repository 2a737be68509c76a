// Links: toolkit
#include "tests/firmware/input_firmware.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/toolkit/images/picture_files.h"
#include "toolkit/images/jpeg_decoder.h"

namespace vorn::test {

// The three seeds differ in size and pixel data, and the last has a restart interval of 1, so the
// marker FF D0 stands between its two equal runs of data.
std::vector<Bytes> FuzzSeeds() {
  JpegFile textured(9, 9);
  std::ranges::fill(textured.data, 0x10);
  JpegFile restarting(16, 8);
  restarting.Insert({JpegFile::kRestartInterval, {0, 1}});
  restarting.data = {0, 0, 7, 0xFF, 0xD0, 0, 0, 7};
  return {JpegFile(17, 9, 0x22).Build(), textured.Build(), restarting.Build()};
}

void FuzzOne(ByteSpan input) {
  const InputFirmware firmware;
  for (const auto rules : {toolkit::JpegRules::kLogo, toolkit::JpegRules::kJfif}) {
    const auto image = toolkit::DecodeJpegToBlt(input, rules);
    // A refused input passes. The product is taken in size_t so that it can't wrap in a narrower
    // type.
    VORN_ASSERT(!image || image->pixels().size() == size_t{image->width()} * image->height());
  }
}

}  // namespace vorn::test
