#include "engine/strings/text_measure.h"

#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/uefi/hii_text.h"
#include "platform/uefi/pool.h"

namespace vorn::engine {
namespace {

struct GlyphWidths {
  static constexpr size_t kCharacters = 0x10000;

  uefi::Buffer pixels;  // By character; 0 until the font was asked.
};

// 0 when the font gives no image.
Result<uint8_t> AskGlyphWidth(char16_t character) {
  return static_cast<uint8_t>(TRY(uefi::GlyphWidth(character)));
}

Result<uint8_t> GlyphWidth(char16_t character) {
  uefi::Buffer& table = Global<GlyphWidths>().pixels;
  if (table.empty()) TRY(table.Resize(GlyphWidths::kCharacters));
  uint8_t& width = MutableByteSpan(table)[character];
  if (width == 0) width = TRY(AskGlyphWidth(character));
  if (width == 0 && character != u' ') width = TRY(GlyphWidth(u' '));
  return width;
}

}  // namespace

size_t GetStringCellWidth(std::u16string_view text) {
  size_t pixels = 0;
  for (const char16_t character : text) {
    const auto width = GlyphWidth(character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / EFI_GLYPH_WIDTH;
}

size_t GetStringGlyphWidth(std::u16string_view text) {
  return GetStringCellWidth(text) * EFI_GLYPH_HEIGHT;
}

void FreeGlyphWidths() { Global<GlyphWidths>().pixels = {}; }

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
  constexpr std::u16string_view kStart = u"\x1B[";
  text = UpToTerminator(text);  // A sequence cut short by the end of its text is none.
  constexpr size_t kMaxLength = 11;
  const size_t end = text.substr(0, kMaxLength).find(u'm');
  if (!text.starts_with(kStart) || end == text.npos) return std::nullopt;

  ColorEscape escape{.length = end + 1};
  std::optional<uint8_t> number;
  int separators = 0;
  for (const char16_t character : text.substr(kStart.size(), end - kStart.size())) {
    if (character != u';') {
      number = static_cast<uint8_t>(number.value_or(0) * 10 + (character - u'0'));
      continue;
    }
    ++separators;
    if (separators == 1) escape.intensity = number;
    if (separators == 2) escape.foreground = number;
    number.reset();
  }
  escape.background = number;
  return escape;
}

}  // namespace vorn::engine
