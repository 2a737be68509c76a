#include "platform/base/config_hex.h"

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

namespace vorn {

size_t CountHexDigits(std::u16string_view text) {
  size_t count = 0;
  while (count < text.size() && HexDigitValue(text[count])) ++count;
  return count;
}

Bytes HexStringToBuffer(std::u16string_view text) {
  const size_t digits = CountHexDigits(text);
  Bytes number((digits + 1) / 2);
  for (size_t i = 0; i < digits; ++i)
    number[i / 2] |= *HexDigitValue(text[digits - 1 - i]) << (i % 2 * 4);
  return number;
}

std::u16string BufferToHexString(ByteSpan number) {
  std::u16string text;
  for (auto byte = number.rbegin(); byte != number.rend(); ++byte)
    text += WideSPrint(u"%02X", *byte);
  return text;
}

std::u16string ConfigHexToUnicode(std::u16string_view text) {
  constexpr size_t kDigits = 2 * sizeof(char16_t);
  std::u16string characters;
  for (; CountHexDigits(text.substr(0, kDigits)) == kDigits; text.remove_prefix(kDigits)) {
    characters += *ByteReader(HexStringToBuffer(text.substr(0, kDigits))).Read<char16_t>();
  }
  return characters;
}

std::u16string UnicodeToConfigHex(std::u16string_view text) {
  std::u16string digits;
  for (const char16_t character : text) digits += WideSPrint(u"%04x", character);
  return digits;
}

std::u16string BlockToConfigHex(ByteSpan bytes) {
  std::u16string digits;
  for (const uint8_t byte : bytes) digits += WideSPrint(u"%02x", byte);
  return digits;
}

std::u16string ValueToConfigHex(ByteSpan value) {
  if (value.size() <= sizeof(uint64_t)) return BufferToHexString(value);
  std::u16string digits;
  ByteReader in(value);
  while (const auto character = in.Read<char16_t>()) digits += WideSPrint(u"%04X", *character);
  return digits;
}

}  // namespace vorn
