#include "platform/uefi/graphics_output.h"

#include "platform/uefi/pool.h"

namespace vorn::uefi {

uint32_t GraphicsOutput::ModeCount() const {
  VORN_ASSERT(graphics_ && graphics_->Mode);
  return graphics_->Mode->MaxMode;
}

Result<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> GraphicsOutput::QueryMode(uint32_t mode) const {
  VORN_ASSERT(graphics_);
  size_t size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* answer = nullptr;
  TRY(graphics_->QueryMode(graphics_, mode, &size, &answer));
  const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info(answer);
  // A driver that answers success without a description has no usable mode there.
  if (!info || size == 0) return EFI_DEVICE_ERROR;
  return *info;
}

EFI_STATUS GraphicsOutput::SetMode(uint32_t mode) const {
  VORN_ASSERT(graphics_);
  return graphics_->SetMode(graphics_, mode);
}

EFI_STATUS GraphicsOutput::Fill(BltPixel colour, const PixelArea& area) const {
  VORN_ASSERT(graphics_);
  return graphics_->Blt(graphics_, &colour, EfiBltVideoFill, 0, 0, area.x, area.y, area.width,
                        area.height, 0);
}

EFI_STATUS GraphicsOutput::Read(const PixelArea& area, std::span<BltPixel> into) const {
  VORN_ASSERT(graphics_ && into.size() >= area.width * area.height);
  return graphics_->Blt(graphics_, into.data(), EfiBltVideoToBltBuffer, area.x, area.y, 0, 0,
                        area.width, area.height, area.width * sizeof(BltPixel));
}

EFI_STATUS GraphicsOutput::Write(PixelImage image, size_t from_x, size_t from_y,
                                 const PixelArea& to) const {
  VORN_ASSERT(graphics_);
  VORN_ASSERT(to.height == 0 ||
              image.pixels.size() >= (from_y + to.height - 1) * image.width + from_x + to.width);
  // The firmware takes the image without const, but only reads it for this transfer.
  auto* pixels = const_cast<BltPixel*>(image.pixels.data());
  return graphics_->Blt(graphics_, pixels, EfiBltBufferToVideo, from_x, from_y, to.x, to.y,
                        to.width, to.height, image.width * sizeof(BltPixel));
}

EFI_STATUS GraphicsOutput::CopyArea(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                                    MutableByteSpan picture, size_t row_bytes,
                                    const PixelArea& area) const {
  VORN_ASSERT(graphics_);
  if (area.width != 0 && area.height != 0) {
    const size_t last_row = (area.y + area.height - 1) * row_bytes;
    VORN_ASSERT(last_row + (area.x + area.width) * sizeof(BltPixel) <= picture.size());
  }
  auto* const pixels = reinterpret_cast<BltPixel*>(picture.data());
  return graphics_->Blt(graphics_, pixels, operation, area.x, area.y, area.x, area.y, area.width,
                        area.height, row_bytes);
}

}  // namespace vorn::uefi
