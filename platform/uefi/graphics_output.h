// Setting the display's mode and copying pictures to and from it.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/console.h"

namespace vorn::uefi {

EFI_STATUS SetGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, uint32_t mode);

// A rectangle of the screen and of a picture laid out like it, at the same place in both.
struct ScreenArea {
  size_t left;
  size_t top;
  size_t width;
  size_t height;
};

// Copies `area` between the screen and `picture`, whose rows are `row_bytes` apart, in the
// direction that `operation` gives. The area must lie within the picture.
EFI_STATUS CopyScreenArea(EFI_GRAPHICS_OUTPUT_PROTOCOL& output,
                          EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, MutableByteSpan picture,
                          size_t row_bytes, const ScreenArea& area);

}  // namespace vorn::uefi
