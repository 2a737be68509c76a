// A block of 32-bit pixels with packed rows, its own or the caller's.
#pragma once

#include <memory>
#include <span>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "platform/base/bytes.h"
#include "platform/base/result.h"

namespace vorn::graphics {

class Bitmap {
 public:
  // Larger pictures are refused, whatever memory there is.
  static constexpr int32_t kMaxSide = 32767;
  static constexpr size_t kMaxPixels = 32 * kMiB;

  // No pixels: drawing it, or into it, does nothing.
  Bitmap() = default;
  // Over pixels that the caller keeps alive.
  Bitmap(std::span<Pixel> pixels, int32_t width, int32_t height);
  Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
  Bitmap& operator=(Bitmap&& other) noexcept;

  // Transparent. EFI_INVALID_PARAMETER for a side of 0 or less, else EFI_OUT_OF_RESOURCES.
  static Result<Bitmap> Allocate(int32_t width, int32_t height);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  IntRect bounds() const { return {0, 0, width_, height_}; }
  bool empty() const { return pixels_.empty(); }
  size_t row_bytes() const { return width_ * sizeof(Pixel); }

  std::span<Pixel> pixels() { return pixels_; }
  std::span<const Pixel> pixels() const { return pixels_; }
  std::span<Pixel> Row(int32_t y) {
    return pixels_.subspan(static_cast<size_t>(y) * width_, width_);
  }
  std::span<const Pixel> Row(int32_t y) const {
    return pixels_.subspan(static_cast<size_t>(y) * width_, width_);
  }
  Pixel At(int32_t x, int32_t y) const { return Row(y)[x]; }

  // The promise that nothing shows through, so that drawing it is a plain copy.
  bool opaque() const { return opaque_; }
  void set_opaque(bool opaque) { opaque_ = opaque; }

  // Replaces every pixel, without blending.
  void Erase(Color color = kTransparent);

 private:
  std::unique_ptr<Pixel[]> owned_;
  std::span<Pixel> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool opaque_ = false;
};

}  // namespace vorn::graphics
