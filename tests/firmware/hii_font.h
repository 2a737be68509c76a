// The HII font. Every glyph is a filled box, 8 pixels wide or 16 for East Asian characters.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/abi/hii.h"

namespace vorn::test {

class HiiFont : public EFI_HII_FONT_PROTOCOL {
 public:
  HiiFont();

  std::vector<std::u16string> rendered;  // Every text that StringToImage was given.
  size_t glyphs_asked = 0;

 private:
  EFI_STATUS Glyph(char16_t character, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image,
                   size_t*);
  EFI_STATUS Render(uint32_t, const char16_t* text, const EFI_FONT_DISPLAY_INFO* style,
                    EFI_IMAGE_OUTPUT** image, size_t x, size_t y, EFI_HII_ROW_INFO** rows,
                    size_t* row_count, size_t*);
};

}  // namespace vorn::test
