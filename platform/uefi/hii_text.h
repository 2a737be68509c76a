// Writing the strings of a package list, and measuring the firmware's font.
#pragma once

#include <span>
#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

// Adds `text` to the list's strings in that language and gives its new id.
Result<EFI_STRING_ID> NewHiiString(EFI_HII_HANDLE handle, const std::string& language,
                                   const char16_t* text);
EFI_STATUS SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::string& language,
                        const char16_t* text);

// The width in pixels of the system font's glyph for `character`; 0 when the font has no image.
Result<uint16_t> GlyphWidth(char16_t character);

// A text that the font drew into a picture of its own choosing, with the box of each line.
class DrawnText {
 public:
  DrawnText(EFI_IMAGE_OUTPUT* image, EFI_HII_ROW_INFO* rows, size_t row_count)
      : image_(image),
        pixels_(image ? image->Bitmap : nullptr),
        rows_(rows),
        row_count_(rows ? row_count : 0) {}

  // Both 0 when the font gave no picture.
  uint16_t width() const { return pixels_ ? image_->Width : 0; }
  uint16_t height() const { return pixels_ ? image_->Height : 0; }
  // Row after row, `width()` pixels each.
  std::span<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels() const {
    return {pixels_.get(), size_t{width()} * height()};
  }
  std::span<const EFI_HII_ROW_INFO> rows() const { return {rows_.get(), row_count_}; }

 private:
  PoolPtr<EFI_IMAGE_OUTPUT> image_;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels_;
  PoolPtr<EFI_HII_ROW_INFO> rows_;
  size_t row_count_;
};

// `flags` are the EFI_HII_OUT_FLAG_ ones.
Result<DrawnText> DrawString(EFI_HII_FONT_PROTOCOL& font, uint32_t flags, const char16_t* text,
                             const EFI_FONT_DISPLAY_INFO& style);

}  // namespace vorn::uefi
