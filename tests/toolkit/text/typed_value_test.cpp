/*
 * Checks the way from stored bytes to a value and its text, and from typed text back to a value,
 * with tables of cases that name a kind and a format. Numbers of every kind travel as uint64_t,
 * negative ones with their sign extended, so -1 is all ones.
 */
#include "toolkit/text/typed_value.h"

#include <gtest/gtest.h>

namespace vorn::toolkit {
namespace {

using enum ValueKind;
using enum DisplayFormat;

// The bits of the lowest int64_t, whose magnitude is one more than the highest.
constexpr uint64_t kTopBit = uint64_t{1} << 63;
constexpr uint64_t kAllOnes = ~uint64_t{0};

TEST(TypedValue, StoredBytesShowByTheirKind) {
  // Bytes are read lowest first and only as many as the kind has: FF 7F 55 as kInt16 is 0x7FFF, or
  // 32767. Missing bytes count as zero, and half a character at the end is dropped. A date starts
  // with its year, E8 07 for 2024, and a time has its hour at byte 4.
  const struct {
    Bytes bytes;
    ValueKind kind;
    DisplayFormat format;
    std::optional<std::u16string> text;
  } cases[] = {
      {{0xFF}, kInt8, kSignedDecimal, u"-1"},
      {{0xFF}, kUint8, kSignedDecimal, u"255"},
      {{0xFF, 0x7F, 0x55}, kInt16, kSignedDecimal, u"32767"},
      {{0xFF}, kUint32, kHexadecimal, u"FF"},
      {{0, 0, 0, 0, 0, 0, 0, 0x80}, kInt64, kSignedDecimal, u"-9223372036854775808"},
      {Bytes(8, 0xFF), kUint64, kUnsignedDecimal, u"18446744073709551615"},
      {{1}, kUint8, DisplayFormat{0x30}, u""},
      {{7}, kBoolean, kSignedDecimal, u"1"},
      {{0, 7}, kBoolean, kSignedDecimal, u"0"},
      {{'h', 0, 'i', 0, 0, 0, 'x', 0}, kText, kSignedDecimal, u"hi"},
      {{'p', 0, 'w'}, kPassword, kSignedDecimal, u"p"},
      {{0xE8, 0x07, 3, 9}, kDate, kSignedDecimal, u"03/09/2024"},
      {Bytes(7, 0xFF), kDate, kSignedDecimal, u"255/255/65535"},
      {{0, 0, 0, 0, 255, 5, 9}, kTime, kSignedDecimal, u"255:05:09"},
      {{0, 0, 0, 0, 7, 5, 9}, kHourMinute, kSignedDecimal, u"07:05"},
      {{1, 0}, kItemOrder, kSignedDecimal, std::nullopt},
  };
  for (const auto& [bytes, kind, format, text] : cases) {
    EXPECT_EQ(ValueToText(ValueFromBytes(bytes, kind), kind, format), text) << ToUnderlying(kind);
  }
}

TEST(TypedValue, TypedNumbersAreExactOrRefused) {
  // The limit is 64 bits and not the size of the kind, so 300 passes as kUint8. Decimal u"1f"
  // stops at the letter and gives 1, while hexadecimal u"1g" is refused whole.
  const struct {
    std::u16string text;
    ValueKind kind;
    DisplayFormat format;
    std::optional<uint64_t> number;
  } cases[] = {
      {u"1f", kUint8, kHexadecimal, 31},
      {u"1f", kUint8, kUnsignedDecimal, 1},
      {u"1g", kUint8, kHexadecimal, std::nullopt},
      {u"", kUint8, kHexadecimal, 0},
      {u"300", kUint8, kUnsignedDecimal, 300},
      {u"-1", kInt8, kSignedDecimal, kAllOnes},
      {u"-1", kUint64, kSignedDecimal, std::nullopt},
      {u"FFFFFFFFFFFFFFFE", kUint64, kHexadecimal, kAllOnes - 1},
      {u"10000000000000000", kUint64, kHexadecimal, std::nullopt},
      {u"18446744073709551615", kUint64, kUnsignedDecimal, kAllOnes},
      {u"18446744073709551616", kUint64, kUnsignedDecimal, std::nullopt},
      {u"-9223372036854775808", kInt64, kSignedDecimal, kTopBit},
      {u"9223372036854775808", kInt64, kSignedDecimal, std::nullopt},
      {u"1", kDisplayText, kSignedDecimal, std::nullopt},
  };
  for (const auto& [text, kind, format, number] : cases) {
    EXPECT_TRUE(SameValue(TextToValue(text, kind, format), number ? Value(*number) : Value()))
        << testing::PrintToString(text);
  }
}

TEST(TypedValue, ATypedPasswordStaysASecret) {
  EXPECT_TRUE(SameValue(TextToValue(u"pw", kPassword), SecretText(u"pw")));
  // The same length with one other letter, so the contents must be compared.
  EXPECT_FALSE(SameValue(TextToValue(u"pw", kPassword), SecretText(u"px")));
}

TEST(TypedValue, CountsDigits) {
  // Zero has no digits here, not one.
  EXPECT_EQ(CountValueDigits(uint64_t{0}, kSignedDecimal, kInt8), 0);
  EXPECT_EQ(CountValueDigits(uint64_t{0xF6}, kSignedDecimal, kInt8), 3);
  EXPECT_EQ(CountValueDigits(uint64_t{255}, kHexadecimal, kUint32), 2);
  EXPECT_EQ(CountValueDigits(kAllOnes, kUnsignedDecimal, kUint64), 20);
}

}  // namespace
}  // namespace vorn::toolkit
