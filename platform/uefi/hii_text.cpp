#include "platform/uefi/hii_text.h"

#include "platform/uefi/pool.h"
#include "platform/uefi/protocol.h"

namespace vorn::uefi {

Result<EFI_STRING_ID> NewHiiString(EFI_HII_HANDLE handle, const std::string& language,
                                   const char16_t* text) {
  auto* strings = TRY(Require<EFI_HII_STRING_PROTOCOL>());
  EFI_STRING_ID id = 0;
  TRY(strings->NewString(strings, handle, &id, language.c_str(), nullptr, text, nullptr));
  return id;
}

EFI_STATUS SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::string& language,
                        const char16_t* text) {
  auto* strings = TRY(Require<EFI_HII_STRING_PROTOCOL>());
  return strings->SetString(strings, handle, id, language.c_str(), text, nullptr);
}

Result<uint16_t> GlyphWidth(char16_t character) {
  auto* font = TRY(Require<EFI_HII_FONT_PROTOCOL>());
  EFI_IMAGE_OUTPUT* image = nullptr;
  TRY(font->GetGlyph(font, character, nullptr, &image, nullptr));
  if (!image) return 0;
  const PoolPtr<EFI_IMAGE_OUTPUT> owner(image);
  const PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> bitmap_owner(image->Bitmap);
  return image->Width;
}

Result<DrawnText> DrawString(EFI_HII_FONT_PROTOCOL& font, uint32_t flags, const char16_t* text,
                             const EFI_FONT_DISPLAY_INFO& style) {
  EFI_IMAGE_OUTPUT* image = nullptr;
  EFI_HII_ROW_INFO* rows = nullptr;
  size_t row_count = 0;
  TRY(font.StringToImage(&font, flags, text, &style, &image, 0, 0, &rows, &row_count, nullptr));
  return DrawnText(image, rows, row_count);
}

}  // namespace vorn::uefi
