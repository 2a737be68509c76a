#include "platform/base/text.h"

#include <algorithm>

#include "platform/base/byte_reader.h"

namespace vorn {
namespace {

template <typename Char>
std::basic_string<Char> TextFromBytes(ByteReader in) {
  std::basic_string<Char> text;
  while (const Char character = in.Read<Char>().ValueOr(0)) text += character;
  return text;
}

template <typename Char>
bool EqualFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return std::ranges::equal(a, b, {}, ToAsciiLower<Char>, ToAsciiLower<Char>);
}

}  // namespace

std::u16string Widen(std::string_view ascii) {
  std::u16string text;
  for (const char c : ascii) text += static_cast<uint8_t>(c);
  return text;
}

std::string Narrow(std::u16string_view text) {
  constexpr char16_t kLastAscii = 0x7F;
  std::string ascii;
  for (const char16_t c : text) ascii += c <= kLastAscii ? static_cast<char>(c) : '?';
  return ascii;
}

std::u16string Ucs2FromBytes(ByteSpan bytes) { return TextFromBytes<char16_t>(bytes); }

std::string AsciiFromBytes(ByteSpan bytes) { return TextFromBytes<char>(bytes); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return EqualFolded(a, b); }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) { return EqualFolded(a, b); }

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, text.find(separator));
    if (!piece.empty()) pieces.emplace_back(piece);
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
  }
  return pieces;
}

ParsedInt WideStrToInt(std::u16string_view text) {
  size_t end = std::min(text.find_first_not_of(u" \t"), text.size());
  const auto skip = [&](char16_t sign) {
    const bool present = end < text.size() && text[end] == sign;
    if (present) ++end;
    return present;
  };
  const bool negative = skip(u'-');
  skip(u'+');

  const int64_t limit = negative ? -int64_t{INT32_MIN} : INT32_MAX;
  int64_t magnitude = 0;
  for (; end < text.size() && IsDigit(text[end]); ++end) {
    magnitude = std::min(magnitude * 10 + (text[end] - u'0'), limit);
  }
  return {static_cast<int32_t>(negative ? -magnitude : magnitude), end};
}

uint64_t StringToNumber(std::u16string_view text, NumberBase base) {
  if (base == NumberBase::kSignedDecimal) {
    if (!text.starts_with(u'-')) return StringToNumber(text, NumberBase::kDecimal);
    return 0 - StringToNumber(text.substr(1), NumberBase::kDecimal);
  }
  if (base != NumberBase::kDecimal && base != NumberBase::kHexadecimal) return 0;

  const auto radix = static_cast<uint8_t>(base);
  uint64_t number = 0;
  for (const char16_t character : text) {
    const auto digit = HexDigitValue(character);
    if (!digit || *digit >= radix) break;
    number = number * radix + *digit;
  }
  return number;
}

std::optional<ColorEscape> LeadingColorEscape(std::u16string_view text) {
  static constexpr std::u16string_view kOpenings[] = {u"\x1B[", u"\\x1b["};
  for (const std::u16string_view opening : kOpenings) {
    if (!text.starts_with(opening)) continue;
    const size_t end = text.find(u'm');
    if (end == std::u16string_view::npos) return ColorEscape{text.size(), {}};
    return ColorEscape{end + 1, text.substr(opening.size(), end - opening.size())};
  }
  return std::nullopt;
}

std::u16string StripColorEscapes(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    const auto escape = LeadingColorEscape(text);
    if (!escape) plain += text.front();
    text.remove_prefix(escape ? escape->length : 1);
  }
  return plain;
}

namespace {

constexpr bool IsControlCharacter(char16_t c) {
  constexpr char16_t kDelete = 0x7F;
  constexpr char16_t kLastC1 = 0x9F;
  return c < u' ' || (c >= kDelete && c <= kLastC1);
}

constexpr bool IsDirectionMark(char16_t c) {
  return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::u16string ShownOnOneLine(std::u16string_view text) {
  std::u16string shown = StripColorEscapes(text);
  std::erase_if(shown, [](char16_t c) { return IsControlCharacter(c) || IsDirectionMark(c); });
  return shown;
}

}  // namespace vorn
