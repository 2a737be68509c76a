#include "toolkit/core/screen_buffer.h"

#include "platform/base/global.h"
#include "platform/uefi/graphics_output.h"

namespace vorn::toolkit {
namespace {

graphics::IntRect PresentScreen(const EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *output.Mode->Info;
  return graphics::IntRect::FromSize(0u, 0u, mode.HorizontalResolution, mode.VerticalResolution);
}

}  // namespace

CScreenBuffer& CScreenBuffer::GetInstance() { return Global<CScreenBuffer>(); }

void CScreenBuffer::Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  output_ = &output;
  width_ = PresentScreen(output).width();
  height_ = PresentScreen(output).height();
}

void CScreenBuffer::Capture() {
  captured_ = {};
  if (!output_) return;
  const graphics::IntRect screen = PresentScreen(*output_);
  captured_ = graphics::Bitmap::Allocate(screen.width(), screen.height()).ValueOr({});
  Copy(captured_, EfiBltVideoToBltBuffer, screen);
}

void CScreenBuffer::Restore() { Copy(captured_, EfiBltBufferToVideo, captured_.bounds()); }

void CScreenBuffer::FlushRects(std::span<const graphics::IntRect> rects,
                               graphics::Bitmap& picture) {
  for (const graphics::IntRect& rect : rects) Copy(picture, EfiBltBufferToVideo, rect);
}

void CScreenBuffer::Copy(graphics::Bitmap& picture, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                         const graphics::IntRect& rect) {
  if (!output_) return;
  // A boot attempt may have left another mode behind.
  const graphics::IntRect part =
      rect.Intersection(picture.bounds()).Intersection(PresentScreen(*output_));
  if (part.IsEmpty()) return;
  std::span<graphics::Pixel> pixels = picture.pixels();
  const uefi::PixelArea area{static_cast<size_t>(part.left), static_cast<size_t>(part.top),
                             static_cast<size_t>(part.width()), static_cast<size_t>(part.height())};
  // Best effort: the screen is drawn again with the next change.
  IgnoreError(uefi::GraphicsOutput(output_).CopyArea(operation, AsWritableBytes(pixels),
                                                     picture.row_bytes(), area));
}

}  // namespace vorn::toolkit
