#include "graphics/blt_image.h"

#include <algorithm>

namespace vorn::graphics {

Result<BltImage> BltImage::Allocate(uint32_t width, uint32_t height) {
  const uint64_t count = uint64_t{width} * height;
  if (count >= kPixelCountLimit) return EFI_UNSUPPORTED;
  return BltImage(width, height, TRY(uefi::Buffer::Allocate(count * sizeof(Pixel))));
}

Result<Bitmap> BltImage::ToBitmap() const {
  Bitmap bitmap =
      TRY(Bitmap::Allocate(static_cast<int32_t>(width_), static_cast<int32_t>(height_)));
  std::ranges::transform(pixels(), bitmap.pixels().begin(), [](Pixel pixel) {
    return MakeColor(kOpaqueAlpha, pixel.Red, pixel.Green, pixel.Blue);
  });
  bitmap.set_opaque(true);
  return bitmap;
}

}  // namespace vorn::graphics
