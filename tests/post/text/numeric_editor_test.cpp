// Typing into a numeric question: what it takes, what it commits, and what it gives back.

#include "post/text/app/numeric_editor.h"

#include <gtest/gtest.h>

namespace vorn::post {
namespace {

// Feeds a numeric editor one key at a time and checks the text it shows, the value it hands back
// to be stored and whether it is still editing. Type turns each character into a key action
// through CodeOf and returns the result of the last key alone, so a test puts the key it asks
// about at the end. Where the starting value matters, Show comes first: it sets what steps start
// from and what a refusal brings back.
constexpr NumericFormat kPercent{NumberBase::kDecimal, 1, 0, 200};
constexpr NumericFormat kSignedByte{NumberBase::kSignedDecimal, 1, 0x80, 0x7F};
constexpr NumericFormat kHexWord{NumberBase::kHexadecimal, 2, 0, 0xFFFF};

// Whatever is neither a digit nor a named key becomes kLetter, so 'x' and the hexadecimal 'a'
// arrive alike and the editor has to tell them apart by its format.
KeyAction CodeOf(char16_t c) {
  if (c == u'\r') return KeyAction::kEnter;
  if (c == u'\b') return KeyAction::kBackspace;
  if (c == u'\x1b') return KeyAction::kEscape;
  if (c == u'+') return KeyAction::kPlus;
  if (c == u'-') return KeyAction::kMinus;
  return c >= u'0' && c <= u'9' ? KeyAction::kDigit : KeyAction::kLetter;
}

// The last result of typing the keys.
NumericKeyResult Type(NumericEditor& editor, std::u16string_view keys) {
  NumericKeyResult result;
  for (char16_t c : keys) result = editor.HandleKey(CodeOf(c), c);
  return result;
}

TEST(NumericEditorTest, TypedValuesReplaceTheShownOneAndCommit) {
  struct Case {
    const NumericFormat& format;
    uint64_t shown;
    std::u16string_view keys;
    std::optional<uint64_t> commit;
    std::u16string_view text;
  };
  const Case cases[] = {
      {kPercent, 100, u"7\r", 7, u"7"},         {kPercent, 100, u"\b\b5\r", 15, u"15"},
      {kPercent, 100, u"\b\b\b\r", 0, u"0"},     // Empty commits the minimum.
      {kPercent, 100, u"000123\r", 1, u"0001"},  // Four characters for a byte.
      {kSignedByte, 0, u"-5\r", 5, u"5"},        // Idle, '-' steps, and there is no step.
      {kSignedByte, 0, u"1-2\r", 1, u"1-2"},    {kHexWord, 0, u"aF\r", 0xAF, u"aF"},
      {kPercent, 100, u"x\r", 100, u"100"},  // Letters are refused; Enter stores what is shown.
  };
  for (const auto& c : cases) {
    NumericEditor editor(c.format, 0);
    editor.Show(c.shown);
    const auto result = Type(editor, c.keys);
    EXPECT_EQ(result.commit, c.commit) << std::string(c.keys.begin(), c.keys.end());
    EXPECT_EQ(editor.text(), c.text) << std::string(c.keys.begin(), c.keys.end());
    EXPECT_FALSE(editor.editing());
  }
}

TEST(NumericEditorTest, OutOfRangeRestoresTheText) {
  NumericEditor editor(kPercent, 0);
  editor.Show(100);
  const auto result = Type(editor, u"201\r");
  EXPECT_TRUE(result.out_of_range);
  EXPECT_FALSE(result.commit);
  EXPECT_EQ(editor.text(), u"100");

  NumericEditor signed_editor(kSignedByte, 0);
  // 300 cut to one byte would be 44, which is in range, so the check has to come before the cut.
  EXPECT_TRUE(Type(signed_editor, u"300\r").out_of_range);
}

TEST(NumericEditorTest, OtherKeysCommitAndGoOnToTheFrame) {
  NumericEditor editor(kPercent, 0);
  editor.Show(100);
  // One result carries both the 42 to store and the status that passes Escape on, so a caller must
  // look at commit even when the status is an error.
  const auto result = Type(editor, u"42\x1b");
  EXPECT_EQ(result.status, EFI_UNSUPPORTED);
  EXPECT_EQ(result.commit, 42u);
  EXPECT_EQ(editor.HandleKey(KeyAction::kEscape, 0).status, EFI_UNSUPPORTED);
}

TEST(NumericEditorTest, StepsStayInRange) {
  NumericEditor editor(kPercent, 50);
  editor.Show(100);
  EXPECT_EQ(Type(editor, u"+").commit, 150u);
  // There is no second Show: the step starts from the 150 that the last one left.
  EXPECT_EQ(Type(editor, u"+").commit, 200u);
  EXPECT_FALSE(Type(editor, u"+").commit);  // A step past the maximum writes nothing.
  EXPECT_EQ(editor.text(), u"200");

  EXPECT_EQ(StepNumericValue(0x7E, 1, true, kSignedByte), 0x7Fu);
  EXPECT_FALSE(StepNumericValue(0x7F, 1, true, kSignedByte));
  // The result is -2 sign-extended to 64 bits, not the byte 0xFE.
  EXPECT_EQ(StepNumericValue(0, 2, false, kSignedByte), 0xFFFFFFFFFFFFFFFEu);
  // 2^64 - 2 plus 5 would wrap to 3; the step gives nothing instead.
  EXPECT_FALSE(StepNumericValue(UINT64_MAX - 1, 5, true, NumericFormat{}));
}

TEST(NumericEditorTest, SignedByteShowsItsSign) {
  NumericEditor editor(kSignedByte, 0);
  editor.Show(0xFE);
  EXPECT_EQ(editor.text(), u"-2");
  // The two backspaces empty the line and start editing, so the '-' that follows is typed instead
  // of taken as a step.
  EXPECT_EQ(Type(editor, u"\b\b-9-\r").commit, 0x80u);  // Two signs read as the minimum.
  EXPECT_EQ(editor.text(), u"-128");
}

}  // namespace
}  // namespace vorn::post
