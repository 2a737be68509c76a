// A PNG file of each form, with the pixels that it holds.
#pragma once

#include "tests/graphics/support/png_writer.h"

namespace vorn::test {

// One form of PNG and what decoding it must give: the pixels row by row, as ARGB with the colors
// multiplied by alpha. In the first sample blue 100 under alpha 128 becomes 100 * 128 / 255 = 50,
// the 0x32 of 0x80800032.
struct PngSample {
  PngFile file;
  std::vector<graphics::Pixel> pixels;
};

inline std::vector<PngSample> PngSamples() {
  using enum PngColors;
  // Each scanline starts with filter 0. Of 16-bit channels the high byte counts, so 1, 9 gives 01.
  // A transparency of 4, 5, 6 clears just the pixel of that color. The interlaced sample has three
  // scanlines for two rows, one for each pass that holds pixels.
  return {
      {{.width = 2,
        .height = 1,
        .bit_depth = 8,
        .colors = kRgba,
        .scanlines = {0, 1, 2, 3, 255, 255, 0, 100, 128}},
       {0xFF010203, 0x80800032}},
      {{.width = 1,
        .height = 1,
        .bit_depth = 16,
        .colors = kRgb,
        .scanlines = {0, 1, 9, 2, 9, 3, 9}},
       {0xFF010203}},
      {{.width = 2,
        .height = 1,
        .bit_depth = 8,
        .colors = kRgb,
        .transparency = {0, 4, 0, 5, 0, 6},
        .scanlines = {0, 1, 2, 3, 4, 5, 6}},
       {0xFF010203, 0}},
      {{.width = 2, .height = 1, .bit_depth = 1, .colors = kGray, .scanlines = {0, 0x80}},
       {0xFFFFFFFF, 0xFF000000}},
      {{.width = 1, .height = 1, .bit_depth = 8, .colors = kGrayAlpha, .scanlines = {0, 255, 64}},
       {0x40404040}},
      {{.width = 2,
        .height = 1,
        .bit_depth = 4,
        .colors = kPalette,
        .palette = {1, 2, 3, 4, 5, 6},
        .transparency = {0},
        .scanlines = {0, 0x10}},
       {0xFF040506, 0}},
      {{.width = 2,
        .height = 2,
        .bit_depth = 8,
        .colors = kGray,
        .interlaced = true,
        .scanlines = {0, 1, 0, 2, 0, 3, 4}},
       {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}},
  };
}

}  // namespace vorn::test
