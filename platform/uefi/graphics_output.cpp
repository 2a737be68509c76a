#include "platform/uefi/graphics_output.h"

#include "platform/base/assert.h"

namespace vorn::uefi {

EFI_STATUS SetGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, uint32_t mode) {
  return output.SetMode(&output, mode);
}

EFI_STATUS CopyScreenArea(EFI_GRAPHICS_OUTPUT_PROTOCOL& output,
                          EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, MutableByteSpan picture,
                          size_t row_bytes, const ScreenArea& area) {
  constexpr size_t kPixelBytes = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  if (area.width != 0 && area.height != 0) {
    const size_t last_row = (area.top + area.height - 1) * row_bytes;
    VORN_ASSERT(last_row + (area.left + area.width) * kPixelBytes <= picture.size());
  }
  auto* const pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(picture.data());
  return output.Blt(&output, pixels, operation, area.left, area.top, area.left, area.top,
                    area.width, area.height, row_bytes);
}

}  // namespace vorn::uefi
