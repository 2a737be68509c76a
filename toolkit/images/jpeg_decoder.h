// Baseline, Huffman-coded JPEG files with three 8-bit components, sampled 4:4:4 or 4:2:0.
#pragma once

#include "graphics/blt_image.h"

namespace vorn::toolkit {

// The POST screen and the graphical setup draw the line around that core differently.
enum class JpegRules {
  kLogo,  // Restart intervals are decoded; a marker that has no place in such a file refuses it.
  kJfif,  // Needs a JFIF segment and no restart interval; passes over whatever it does not know.
};

// The visible pixels. EFI_UNSUPPORTED for every other file, and for one that is cut short or
// damaged.
Result<graphics::BltImage> DecodeJpegToBlt(ByteSpan file, JpegRules rules = JpegRules::kLogo);

}  // namespace vorn::toolkit
