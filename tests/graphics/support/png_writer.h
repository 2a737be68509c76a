// Writes PNG files, also in the rarer forms that a decoder must know.
#pragma once

#include "graphics/bitmap.h"

namespace vorn::test {

enum class PngColors : uint8_t { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6 };

struct PngFile {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bit_depth = 8;
  PngColors colors = PngColors::kRgba;
  bool interlaced = false;
  Bytes palette;
  Bytes transparency;
  Bytes scanlines;  // Each begins with its filter's number.
};

Bytes EncodePng(const PngFile& file);
Bytes EncodePng(const graphics::Bitmap& bitmap);

// Makes the chunks' checksums fit their contents, as far as the chunks can be followed.
void MendPngChecksums(MutableByteSpan file);

}  // namespace vorn::test
