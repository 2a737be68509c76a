#include "toolkit/text/typed_value.h"

#include <algorithm>
#include <limits>

#include "platform/base/byte_reader.h"
#include "platform/base/bytes.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

namespace vorn::toolkit {
namespace {

constexpr unsigned kDecimal = 10;
constexpr unsigned kHexadecimal = 16;
constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();

template <typename T>
T ZeroPadded(ByteSpan bytes) {
  T value{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof(T)), AsWritableBytes(value).begin());
  return value;
}

SecretText SecretFromBytes(ByteReader in) {
  SecretText secret;
  while (const char16_t character = in.Read<char16_t>().ValueOr(0)) secret.Append(character);
  return secret;
}

std::u16string NumberToText(uint64_t number, ValueKind kind, DisplayFormat format) {
  switch (format) {
    case DisplayFormat::kSignedDecimal:
    case DisplayFormat::kUnsignedDecimal:
      return IsSignedKind(kind) ? IntegerToWideString(static_cast<int64_t>(number))
                                : ValueToDigits(number);
    case DisplayFormat::kHexadecimal: return WideSPrint(u"%lX", number);
  }
  return {};
}

std::optional<uint64_t> ParseDigits(std::u16string_view digits, unsigned radix) {
  uint64_t number = 0;
  for (const char16_t character : digits) {
    const auto digit = HexDigitValue(character);
    if (!digit || __builtin_mul_overflow(number, radix, &number) ||
        __builtin_add_overflow(number, *digit, &number)) {
      return std::nullopt;
    }
  }
  return number;
}

// Takes a sign and the leading digits.
std::optional<uint64_t> ParseDecimalText(std::u16string_view text, bool is_signed) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);
  const auto magnitude =
      ParseDigits(text.substr(0, text.find_first_not_of(u"0123456789")), kDecimal);
  if (!magnitude || *magnitude == 0) return magnitude;
  if (!is_signed) return negative ? std::nullopt : magnitude;
  if (*magnitude > kLargestSigned + (negative ? 1 : 0)) return std::nullopt;
  return negative ? 0 - *magnitude : *magnitude;
}

std::optional<uint64_t> ParseNumber(std::u16string_view text, ValueKind kind,
                                    DisplayFormat format) {
  switch (format) {
    case DisplayFormat::kSignedDecimal:
    case DisplayFormat::kUnsignedDecimal: return ParseDecimalText(text, IsSignedKind(kind));
    case DisplayFormat::kHexadecimal: return ParseHexText(text);
  }
  return std::nullopt;
}

}  // namespace

uint64_t NumberOf(const Value& value) {
  const auto* number = std::get_if<uint64_t>(&value);
  return number ? *number : 0;
}

std::u16string_view TextOf(const Value& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) return *text;
  if (const auto* secret = std::get_if<SecretText>(&value)) return secret->view();
  return {};
}

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* time = std::get_if<EFI_TIME>(&a)) {
    return std::ranges::equal(AsBytes(*time), AsBytes(*std::get_if<EFI_TIME>(&b)));
  }
  if (const auto* order = std::get_if<ItemOrder>(&a)) return *order == *std::get_if<ItemOrder>(&b);
  return NumberOf(a) == NumberOf(b) && TextOf(a) == TextOf(b);
}

Value ValueFromBytes(ByteSpan bytes, ValueKind kind) {
  if (IsNumberKind(kind)) return *ReadNumberValue(ZeroPadded<uint64_t>(bytes), kind);
  switch (kind) {
    case ValueKind::kOneOf: return ZeroPadded<uint64_t>(bytes);
    case ValueKind::kBoolean: return uint64_t{ZeroPadded<uint8_t>(bytes)};
    case ValueKind::kText:
    case ValueKind::kDisplayText:
    case ValueKind::kMonitorText: return Ucs2FromBytes(bytes);
    case ValueKind::kPassword: return SecretFromBytes(bytes);
    case ValueKind::kDate:
    case ValueKind::kTime:
    case ValueKind::kHourMinute: return ZeroPadded<EFI_TIME>(bytes);
    case ValueKind::kItemOrder:
      return *ByteReader(bytes).ReadArray<uint16_t>(bytes.size() / sizeof(uint16_t));
    default: return {};
  }
}

std::optional<uint64_t> ReadNumberValue(const Value& value, ValueKind kind) {
  if (!IsNumberKind(kind)) return std::nullopt;
  const size_t unused_bits = kBitsPerByte * (sizeof(uint64_t) - NumberWidth(kind));
  const uint64_t at_top = NumberOf(value) << unused_bits;
  if (IsSignedKind(kind)) return static_cast<uint64_t>(static_cast<int64_t>(at_top) >> unused_bits);
  return at_top >> unused_bits;
}

std::optional<std::u16string> ValueToText(const Value& value, ValueKind kind,
                                          DisplayFormat format) {
  if (!HasValue(value)) return std::nullopt;
  if (const auto number = ReadNumberValue(value, kind)) return NumberToText(*number, kind, format);
  const auto* time = std::get_if<EFI_TIME>(&value);
  switch (kind) {
    case ValueKind::kText:
    case ValueKind::kOneOf:
    case ValueKind::kPassword:
    case ValueKind::kDisplayText: return std::u16string(TextOf(value));
    case ValueKind::kBoolean: return NumberOf(value) != 0 ? u"1" : u"0";
    case ValueKind::kDate:
      if (!time) return std::nullopt;
      return WideSPrint(u"%02d/%02d/%04d", time->Month, time->Day, time->Year);
    default: return time ? TimeToText(*time, kind) : std::nullopt;
  }
}

std::optional<std::u16string> TimeToText(const EFI_TIME& time, ValueKind kind) {
  if (kind == ValueKind::kTime) {
    return WideSPrint(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
  }
  if (kind == ValueKind::kHourMinute) return WideSPrint(u"%02d:%02d", time.Hour, time.Minute);
  return std::nullopt;
}

Value TextToValue(std::u16string_view text, ValueKind kind, DisplayFormat format) {
  if (IsNumberKind(kind)) {
    const auto number = ParseNumber(text, kind, format);
    return number ? Value(*number) : Value();
  }
  if (kind == ValueKind::kText || kind == ValueKind::kOneOf) return std::u16string(text);
  if (kind == ValueKind::kPassword) return SecretText(text);
  return {};
}

uint16_t CountValueDigits(const Value& value, DisplayFormat format, ValueKind kind) {
  const uint64_t number = ReadNumberValue(value, kind).value_or(0);
  if (number == 0) return 0;
  const ValueKind shown_as = format == DisplayFormat::kSignedDecimal ? kind : ValueKind::kUint64;
  return static_cast<uint16_t>(NumberToText(number, shown_as, format).size());
}

std::u16string IntegerToWideString(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? u"-" + ValueToDigits(0 - bits) : ValueToDigits(bits);
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) {
  return ParseDigits(text, kHexadecimal);
}

}  // namespace vorn::toolkit
