#include "graphics/bitmap.h"

#include <new>

#include "graphics/pixel_rows.h"

namespace vorn::graphics {

Bitmap::Bitmap(std::span<Pixel> pixels, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  VORN_ASSERT(pixels.size() >= size_t(width) * height);
  pixels_ = pixels.first(static_cast<size_t>(width) * height);
  width_ = width;
  height_ = height;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  owned_ = std::move(other.owned_);
  pixels_ = std::exchange(other.pixels_, {});
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  opaque_ = std::exchange(other.opaque_, false);
  return *this;
}

Result<Bitmap> Bitmap::Allocate(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return EFI_INVALID_PARAMETER;
  const size_t count = static_cast<size_t>(width) * height;
  if (width > kMaxSide || height > kMaxSide || count > kMaxPixels) return EFI_OUT_OF_RESOURCES;
  std::unique_ptr<Pixel[]> pixels(new (std::nothrow) Pixel[count]);
  if (!pixels) return EFI_OUT_OF_RESOURCES;

  Bitmap bitmap({pixels.get(), count}, width, height);
  bitmap.owned_ = std::move(pixels);
  bitmap.Erase();
  return bitmap;
}

void Bitmap::Erase(Color color) { SetPixels(pixels_, Premultiply(color)); }

}  // namespace vorn::graphics
