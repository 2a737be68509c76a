// Uncompressed bottom-up BMP files of 1, 4, 8, 16, 24 or 32 bits per pixel, with an information
// header of any size that has been in use; 16- and 32-bit pixels may come with colour masks.
#pragma once

#include "graphics/blt_image.h"

namespace vorn::graphics {

// The file header and the information header of 40 bytes, as this system writes them. The colour
// table follows.
struct [[gnu::packed]] BmpHeader {
  static constexpr uint16_t kSignature = 0x4D42;  // "BM"
  static constexpr uint32_t kInfoSize = 40;
  static constexpr uint32_t kUncompressed = 0;

  // Rows are padded to four bytes.
  constexpr uint64_t RowSize() const { return AlignUp(uint64_t{width} * bits_per_pixel, 32) / 8; }

  uint16_t signature = kSignature;
  uint32_t file_size = 0;
  uint32_t reserved = 0;
  uint32_t pixel_offset = sizeof(BmpHeader);
  uint32_t info_size = kInfoSize;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t planes = 1;
  uint16_t bits_per_pixel = 0;
  uint32_t compression = kUncompressed;
  uint32_t pixel_data_size = 0;
  uint32_t pixels_per_meter_x = 0;
  uint32_t pixels_per_meter_y = 0;
  uint32_t color_count = 0;
  uint32_t important_color_count = 0;
};
static_assert(sizeof(BmpHeader) == 54);

// EFI_UNSUPPORTED for every other file, and for one that is cut short or damaged.
Result<BltImage> DecodeBmpToBlt(ByteSpan file);

}  // namespace vorn::graphics
