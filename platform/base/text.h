// Small text helpers. What the user sees is UCS-2; codes and network texts are ASCII.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

std::u16string Widen(std::string_view ascii);

// Characters beyond ASCII become '?'.
std::string Narrow(std::u16string_view text);

// A text that another driver handed over; null reads as empty.
constexpr std::u16string_view TextOrEmpty(const char16_t* text) { return text ? text : u""; }

// The part of a fixed-size field that lies before its terminator, or all of it.
template <typename Char>
constexpr std::basic_string_view<Char> UpToTerminator(std::basic_string_view<Char> field) {
  return field.substr(0, field.find(Char{}));
}

// The same for the raw bytes of a field or variable, which need not be aligned.
std::u16string Ucs2FromBytes(std::span<const uint8_t> bytes);
std::string AsciiFromBytes(std::span<const uint8_t> bytes);

// Fills a fixed-size field: as much of the text as fits before a terminator, then zeros.
template <typename Char>
constexpr void CopyTerminated(std::span<std::type_identity_t<Char>> field,
                              std::basic_string_view<Char> text) {
  for (size_t i = 0; i < field.size(); ++i) {
    field[i] = i < text.size() && i + 1 < field.size() ? text[i] : Char{};
  }
}

constexpr bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

template <typename Char>
constexpr Char ToAsciiUpper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
constexpr Char ToAsciiLower(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

constexpr std::optional<uint8_t> HexDigitValue(char32_t c) {
  const size_t value = std::u32string_view(U"0123456789abcdef").find(ToAsciiLower(c));
  if (value == std::u32string_view::npos) return std::nullopt;
  return static_cast<uint8_t>(value);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

// The non-empty pieces between the separators.
std::vector<std::string> Split(std::string_view text, char separator);

struct ParsedInt {
  int32_t value;
  size_t end;  // The first character that was not taken.
};

// A decimal number after any blanks and tabs. It saturates at the limits of 32 bits.
ParsedInt WideStrToInt(std::u16string_view text);

enum class NumberBase : uint8_t { kDecimal = 10, kHexadecimal = 16, kSignedDecimal = 32 };

// The number that the text starts with, modulo 2^64; 0 when there is none.
uint64_t StringToNumber(std::u16string_view text, NumberBase base);

struct ColorEscape {
  size_t length;
  std::u16string_view parameters;
};

// The colour sequence that a text begins with. It runs from ESC '[', or from "\x1b[" spelled out,
// up to and including the next 'm'; without one, to the end of the text.
std::optional<ColorEscape> LeadingColorEscape(std::u16string_view text);

std::u16string StripColorEscapes(std::u16string_view text);

// For a text from outside that is shown on one line: without its colour escapes, the C0 and C1
// controls, and the marks that turn the direction of writing.
std::u16string ShownOnOneLine(std::u16string_view text);

}  // namespace vorn
