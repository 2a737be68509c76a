// How numeric questions read, and which typed numbers they take.

#include "post/text/app/numeric_value.h"

#include <gtest/gtest.h>

namespace vorn::post {
namespace {

// Checks both directions between a stored number and its text, FormatNumericText and
// ParseTypedNumber, and the range tests that go with them. Stored values are unsigned 64-bit
// numbers, of which a signed format reads its own width: 0xFE in one byte is -2. The limits of a
// format are stored the same way, so a signed minimum such as 0x80 can be the larger raw number.
constexpr NumericFormat kSignedByte{NumberBase::kSignedDecimal, 1, 0x80, 0x7F};  // -128 to 127.
constexpr NumericFormat kUnsigned64{NumberBase::kDecimal, 8, 0, UINT64_MAX};
constexpr NumericFormat kHexWord{NumberBase::kHexadecimal, 2, 0x10, 0xFFF};
constexpr NumericFormat kPercent{NumberBase::kDecimal, 1, 0, 100};

TEST(NumericValueTest, FormatsInTheQuestionsBase) {
  EXPECT_EQ(FormatNumericText(0xFE, kSignedByte), u"-2");
  EXPECT_EQ(FormatNumericText(0x7F, kSignedByte), u"127");
  EXPECT_EQ(FormatNumericText(0xABC, kHexWord), u"abc");
  // Bit 63 is set, so a conversion through a signed type would print a minus sign.
  EXPECT_EQ(FormatNumericText(uint64_t{1} << 63, kUnsigned64), u"9223372036854775808");
  EXPECT_EQ(FormatNumericText(UINT64_MAX, kUnsigned64), u"18446744073709551615");
}

TEST(NumericValueTest, TypedNumbersAreCheckedWhole) {
  struct Case {
    std::u16string_view text;
    const NumericFormat& format;
    std::optional<uint64_t> stored;
  };
  // nullopt refuses the text, while text with no digits to read counts as 0: "-5" under kPercent
  // stops at the sign and gives 0, which is in range.
  const Case cases[] = {
      {u"7", kPercent, 7},
      {u"+5", kPercent, 5},
      {u"101", kPercent, std::nullopt},
      {u"300", kSignedByte, std::nullopt},  // Not the 44 that one byte keeps of it.
      {u"-128", kSignedByte, 0x80},
      {u"-129", kSignedByte, std::nullopt},
      {u"-2", kSignedByte, 0xFE},
      {u"18446744073709551615", kUnsigned64, UINT64_MAX},
      {u"18446744073709551616", kUnsigned64, std::nullopt},  // Would wrap to 0.
      {u"99999999999999999999999", kUnsigned64, std::nullopt},
      {u"fFf", kHexWord, 0xFFF},
      {u"F", kHexWord, std::nullopt},
      {u"1000", kHexWord, std::nullopt},
      {u"", kPercent, 0},
      {u"-", kSignedByte, 0},
      {u"-5", kPercent, 0},  // No sign outside signed decimal.
      {u"1a", kPercent, 1},  // Up to the first non-digit.
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTypedNumber(c.text, c.format), c.stored)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(NumericValueTest, RangeComparesAtTheStorageWidth) {
  EXPECT_TRUE(IsNumericInRange(0xFE, kSignedByte));
  EXPECT_TRUE(IsNumericInRange(0x80, kSignedByte));
  constexpr NumericFormat kAroundZero{NumberBase::kSignedDecimal, 1, 0xFE, 0x10};  // -2 to 16.
  EXPECT_TRUE(IsNumericInRange(0xFF, kAroundZero));
  EXPECT_FALSE(IsNumericInRange(0x7F, kAroundZero));
  EXPECT_FALSE(IsNumericInRange(0xFE, NumericFormat{NumberBase::kSignedDecimal, 1, 0, 0x10}));
  // 1 lies between 0 and 16, but three bytes is no storable width, so the value is not in range.
  EXPECT_FALSE(IsNumericInRange(1, NumericFormat{NumberBase::kSignedDecimal, 3, 0, 0x10}));
  EXPECT_FALSE(IsNumericInRange(101, kPercent));
}

TEST(NumericValueTest, OutOfRangeIsTheComplementOnlyAtAStorableWidth) {
  EXPECT_FALSE(IsNumericOutOfRange(0xFE, kSignedByte));
  EXPECT_TRUE(IsNumericOutOfRange(101, kPercent));
  constexpr NumericFormat kOddWidth{NumberBase::kSignedDecimal, 3, 0, 0x10};
  EXPECT_FALSE(IsNumericInRange(1, kOddWidth));
  // Both tests say no for the odd width, so neither can be replaced by the negation of the other.
  EXPECT_FALSE(IsNumericOutOfRange(1, kOddWidth));
}

}  // namespace
}  // namespace vorn::post
