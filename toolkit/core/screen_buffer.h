// The real screen.
#pragma once

#include <span>

#include "graphics/bitmap.h"
#include "platform/uefi/abi/console.h"

namespace vorn::toolkit {

class CScreenBuffer {
 public:
  static CScreenBuffer& GetInstance();

  // Takes the size of the output's present mode.
  void Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL& output);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output() const { return output_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  // Keeps a copy of the whole screen, and puts it back.
  void Capture();
  void Restore();

  // Copies these parts of a picture of the whole screen to the screen.
  void FlushRects(std::span<const graphics::IntRect> rects, graphics::Bitmap& picture);

 private:
  void Copy(graphics::Bitmap& picture, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
            const graphics::IntRect& rect);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* output_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  graphics::Bitmap captured_;
};

}  // namespace vorn::toolkit
