#include "tests/firmware/hii_font.h"

#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

uint16_t WidthOf(char16_t character) {
  constexpr char16_t kFirstWide = 0x2E80;
  return character >= kFirstWide ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH;
}

EFI_IMAGE_OUTPUT* NewImage(uint16_t width, uint16_t height) {
  Pool& pool = Firmware::Current().pool();
  auto* bitmap =
      static_cast<Pixel*>(pool.Copy(AsBytes(std::vector<Pixel>(size_t{width} * height))));
  return static_cast<EFI_IMAGE_OUTPUT*>(
      pool.Copy(AsBytes(EFI_IMAGE_OUTPUT{width, height, bitmap})));
}

}  // namespace

HiiFont::HiiFont()
    : EFI_HII_FONT_PROTOCOL{.StringToImage = uefi::Method<&HiiFont::Render>,
                            .GetGlyph = uefi::Method<&HiiFont::Glyph>} {}

EFI_STATUS HiiFont::Glyph(char16_t character, const EFI_FONT_DISPLAY_INFO*,
                          EFI_IMAGE_OUTPUT** image, size_t*) {
  if (*image) return EFI_INVALID_PARAMETER;
  ++glyphs_asked;
  *image = NewImage(WidthOf(character), EFI_GLYPH_HEIGHT);
  return EFI_SUCCESS;
}

EFI_STATUS HiiFont::Render(uint32_t, const char16_t* text, const EFI_FONT_DISPLAY_INFO* style,
                           EFI_IMAGE_OUTPUT** image, size_t x, size_t y, EFI_HII_ROW_INFO** rows,
                           size_t* row_count, size_t*) {
  constexpr EFI_FONT_DISPLAY_INFO kSystemStyle{.ForegroundColor = {0x98, 0x98, 0x98}};
  if (!style) style = &kSystemStyle;
  if (!*image) *image = NewImage(800, 600);
  const EFI_IMAGE_OUTPUT& target = **image;

  EFI_HII_ROW_INFO row{.LineHeight = EFI_GLYPH_HEIGHT};
  for (const char16_t character : rendered.emplace_back(text)) {
    const size_t left = x + row.LineWidth;
    if (left + WidthOf(character) > target.Width) break;
    for (size_t line = y; line < std::min<size_t>(y + EFI_GLYPH_HEIGHT, target.Height); ++line) {
      std::fill_n(&target.Bitmap[line * target.Width + left], WidthOf(character),
                  character == u' ' ? style->BackgroundColor : style->ForegroundColor);
    }
    row.LineWidth += WidthOf(character);
  }
  if (rows) *rows = static_cast<EFI_HII_ROW_INFO*>(Firmware::Current().pool().Copy(AsBytes(row)));
  if (row_count) *row_count = 1;
  return EFI_SUCCESS;
}

}  // namespace vorn::test
