#include "post/text/app/numeric_value.h"

#include <bit>
#include <limits>

#include "platform/base/bytes.h"
#include "platform/base/format.h"

namespace vorn::post {
namespace {
constexpr uint64_t kDecimalRadix = 10;
constexpr uint64_t kHexadecimalRadix = 16;

bool IsStorageWidth(uint8_t width) {
  return width != 0 && width <= 8 && std::has_single_bit(width);
}

std::optional<uint64_t> DigitValue(char16_t c, uint64_t radix) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (radix != kHexadecimalRadix) return std::nullopt;
  if (c >= u'a' && c <= u'f') return c - u'a' + kDecimalRadix;
  if (c >= u'A' && c <= u'F') return c - u'A' + kDecimalRadix;
  return std::nullopt;
}

// The number that the text starts with, as the console's conversion reads it: up to the first
// character that is no digit, 0 when there is none. Nothing when it passes 64 bits.
std::optional<uint64_t> ParseMagnitude(std::u16string_view digits, uint64_t radix) {
  uint64_t value = 0;
  for (char16_t c : digits) {
    const auto digit = DigitValue(c, radix);
    if (!digit) break;
    if (value > (std::numeric_limits<uint64_t>::max() - *digit) / radix) return std::nullopt;
    value = value * radix + *digit;
  }
  return value;
}

uint64_t StorageMask(uint8_t width) {
  return width >= sizeof(uint64_t) ? UINT64_MAX : (uint64_t{1} << (width * kBitsPerByte)) - 1;
}

}  // namespace

int64_t SignExtend(uint64_t value, uint8_t width) {
  if (width >= sizeof(uint64_t)) return static_cast<int64_t>(value);
  const unsigned shift = (sizeof(uint64_t) - width) * kBitsPerByte;
  return static_cast<int64_t>(value << shift) >> shift;
}

std::u16string FormatNumericText(uint64_t value, const NumericFormat& format) {
  switch (format.display_base) {
    case NumberBase::kHexadecimal: return ValueToDigits(value, kHexadecimalRadix);
    case NumberBase::kSignedDecimal: return WideSPrint(u"%ld", SignExtend(value, format.width));
    case NumberBase::kDecimal: break;
  }
  // Printed unsigned: values from 2^63 on would otherwise show negative.
  return ValueToDigits(value, kDecimalRadix);
}

bool IsNumericInRange(uint64_t value, const NumericFormat& format) {
  if (format.display_base != NumberBase::kSignedDecimal) {
    return value >= format.minimum && value <= format.maximum;
  }
  if (!IsStorageWidth(format.width)) return false;
  const int64_t signed_value = SignExtend(value, format.width);
  return signed_value >= SignExtend(format.minimum, format.width) &&
         signed_value <= SignExtend(format.maximum, format.width);
}

bool IsNumericOutOfRange(uint64_t value, const NumericFormat& format) {
  if (format.display_base == NumberBase::kSignedDecimal && !IsStorageWidth(format.width))
    return false;
  return !IsNumericInRange(value, format);
}

std::optional<uint64_t> ParseTypedNumber(std::u16string_view text, const NumericFormat& format) {
  if (!IsStorageWidth(format.width)) return std::nullopt;
  const bool signed_base = format.display_base == NumberBase::kSignedDecimal;
  const uint64_t radix =
      format.display_base == NumberBase::kHexadecimal ? kHexadecimalRadix : kDecimalRadix;
  bool negative = false;
  if (!text.empty() && text.front() == u'+') {
    text.remove_prefix(1);
  } else if (signed_base && !text.empty() && text.front() == u'-') {
    negative = true;
    text.remove_prefix(1);
  }
  const auto magnitude = ParseMagnitude(text, radix);
  if (!magnitude) return std::nullopt;

  if (!signed_base) {
    if (*magnitude > StorageMask(format.width)) return std::nullopt;
    return IsNumericInRange(*magnitude, format) ? magnitude : std::nullopt;
  }
  // Compared as a whole number, so that 300 is not taken for the 44 that one byte would keep.
  constexpr uint64_t kLargestNegative = uint64_t{1} << 63;
  if (*magnitude > (negative ? kLargestNegative : kLargestNegative - 1)) return std::nullopt;
  const int64_t number =
      negative ? static_cast<int64_t>(0 - *magnitude) : static_cast<int64_t>(*magnitude);
  if (number < SignExtend(format.minimum, format.width) ||
      number > SignExtend(format.maximum, format.width)) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(number) & StorageMask(format.width);
}

}  // namespace vorn::post
