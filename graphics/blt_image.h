// A decoded picture, ready for a Blt to the screen.
#pragma once

#include "graphics/bitmap.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/pool.h"

namespace vorn::graphics {

class BltImage {
 public:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  static constexpr uint64_t kPixelCountLimit = uint64_t{1} << 30;

  // All black. EFI_UNSUPPORTED from `kPixelCountLimit` pixels on.
  static Result<BltImage> Allocate(uint32_t width, uint32_t height);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  // The top row first, without padding.
  std::span<Pixel> pixels() { return {reinterpret_cast<Pixel*>(buffer_.data()), count()}; }
  std::span<const Pixel> pixels() const {
    return {reinterpret_cast<const Pixel*>(buffer_.data()), count()};
  }
  std::span<Pixel> Row(uint32_t y) { return pixels().subspan(size_t{y} * width_, width_); }

  // An opaque copy for a canvas to draw.
  Result<Bitmap> ToBitmap() const;

 private:
  BltImage(uint32_t width, uint32_t height, uefi::Buffer buffer)
      : width_(width), height_(height), buffer_(std::move(buffer)) {}

  size_t count() const { return buffer_.size() / sizeof(Pixel); }

  uint32_t width_;
  uint32_t height_;
  uefi::Buffer buffer_;
};

}  // namespace vorn::graphics
