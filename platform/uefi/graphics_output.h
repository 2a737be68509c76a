// A thin wrapper over the firmware's graphics output: its modes and its block transfers. It holds
// an interface that the firmware owns, and may hold none; the caller checks before use.
#pragma once

#include <span>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/console.h"

namespace vorn::uefi {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// A rectangle of pixels, on the screen or in an image.
struct PixelArea {
  size_t x = 0;
  size_t y = 0;
  size_t width = 0;
  size_t height = 0;
};

// Pixels row by row, `width` to a row.
struct PixelImage {
  std::span<const BltPixel> pixels;
  size_t width = 0;
};

class GraphicsOutput {
 public:
  GraphicsOutput() = default;
  explicit GraphicsOutput(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics) : graphics_(graphics) {}

  explicit operator bool() const { return graphics_ != nullptr; }

  uint32_t ModeCount() const;
  Result<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> QueryMode(uint32_t mode) const;
  EFI_STATUS SetMode(uint32_t mode) const;

  EFI_STATUS Fill(BltPixel colour, const PixelArea& area) const;
  // Copies the area of the screen into `into`, row by row.
  EFI_STATUS Read(const PixelArea& area, std::span<BltPixel> into) const;
  // Draws the part of the image at `from`, of the size of `to`, into `to` on the screen.
  EFI_STATUS Write(PixelImage image, size_t from_x, size_t from_y, const PixelArea& to) const;
  // Copies the area between the screen and a picture laid out like it, at the same place in both,
  // in the direction that `operation` gives; the picture's rows are `row_bytes` apart, and the area
  // must lie within it.
  EFI_STATUS CopyArea(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, MutableByteSpan picture,
                      size_t row_bytes, const PixelArea& area) const;

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
};

}  // namespace vorn::uefi
