// Where each opcode keeps its fields, and walks that end whatever the bytes say.
#include "engine/forms/ifr/accessors.h"

#include <gmock/gmock.h>

#include "platform/base/byte_writer.h"
#include "tools/forms/expression.h"

namespace vorn::engine {
namespace {

using tools::forms::MakeOpcode;

// The fields of a question opcode after its header: prompt 1, help 2, id 3, no varstore.
Bytes QuestionFields() {
  return ByteWriter().Write(EFI_IFR_QUESTION_HEADER{{1, 2}, 3, 0, 0, 0}).Take();
}

Bytes Question(EFI_IFR_OPCODE code, Bytes rest) {
  return MakeOpcode(code, ByteWriter().Write(QuestionFields()).Write(rest).Take());
}

TEST(Accessors, ANumbersLimitsLieWhereItsSizeSaysAndTheSizeIsTwoBits) {
  struct Case {
    uint8_t flags;
    size_t width;
  };
  constexpr uint64_t kMinimum = 10;
  constexpr uint64_t kMaximum = 200;
  constexpr uint64_t kStep = 5;
  // Bits 2 and 3 are no part of the size.
  for (const auto& [flags, width] :
       {Case{0, 1}, Case{1, 2}, Case{2, 4}, Case{3, 8}, Case{0x05, 2}, Case{0x12, 4}}) {
    SCOPED_TRACE(int{flags});
    ByteWriter limits;
    limits.Write(flags);
    for (const uint64_t limit : {kMinimum, kMaximum, kStep}) {
      limits.Write(AsBytes(limit).first(width));
    }
    const Bytes numeric = Question(EFI_IFR_NUMERIC_OP, limits.Take());
    EXPECT_EQ(GetQuestionWidth(Opcode(numeric)), width);
    EXPECT_EQ(GetMinimumValue(Opcode(numeric)), kMinimum);
    EXPECT_EQ(GetMaximumValue(Opcode(numeric)), kMaximum);
    EXPECT_EQ(GetStepValue(Opcode(numeric)), kStep);
  }
}

TEST(Accessors, EachQuestionHasItsWidth) {
  constexpr uint8_t kLength = 20;
  struct Case {
    const char* what;
    Bytes opcode;
    size_t width;
  };
  const Case cases[] = {
      {"checkbox", Question(EFI_IFR_CHECKBOX_OP, {0}), 1},
      {"string", Question(EFI_IFR_STRING_OP, {0, kLength, 0}), 2 * kLength},
      {"password", Question(EFI_IFR_PASSWORD_OP, {0, 0, kLength, 0}), 2 * kLength},
      {"date", Question(EFI_IFR_DATE_OP, {0}), sizeof(EFI_HII_DATE)},
      {"time", Question(EFI_IFR_TIME_OP, {0}), sizeof(EFI_HII_TIME)},
      {"ordered list", Question(EFI_IFR_ORDERED_LIST_OP, {4, 0}), 0},
      {"action", Question(EFI_IFR_ACTION_OP, {}), 0},
      {"none at all", {}, 0},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(GetQuestionWidth(Opcode(item.opcode)), item.width) << item.what;
  }
}

TEST(Accessors, StringIdsComeFromTheirOwnFields) {
  const Bytes text = MakeOpcode(EFI_IFR_TEXT_OP, Bytes{1, 0, 2, 0, 3, 0});
  EXPECT_EQ(GetPromptToken(Opcode(text)), 0);
  EXPECT_EQ(GetHelpToken(Opcode(text)), 2);
  const Bytes checkbox = Question(EFI_IFR_CHECKBOX_OP, {0});
  EXPECT_EQ(GetPromptToken(Opcode(checkbox)), 1);
  EXPECT_EQ(GetHelpToken(Opcode(checkbox)), 2);
  EXPECT_EQ(GetTitleToken(Opcode(MakeOpcode(EFI_IFR_FORM_OP, Bytes{7, 0, 9, 0}))), 9);
  EXPECT_EQ(GetTitleToken(Opcode(MakeOpcode(EFI_IFR_SUBTITLE_OP, Bytes{4, 0, 0, 0, 0}))), 4);
  EXPECT_EQ(GetTitleToken(Opcode(checkbox)), 0);
}

TEST(Accessors, AnActionUnderATimedSuppressIfIsFound) {
  constexpr uint16_t kTimed = 0x0B;
  const Bytes action = Question(EFI_IFR_ACTION_OP, {});
  const auto suppress_if = [&](const Bytes& expression) {
    return ByteWriter()
        .Write(MakeOpcode(EFI_IFR_SUPPRESS_IF_OP, {}, true))
        .Write(expression)
        .Write(action)
        .Write(MakeOpcode(EFI_IFR_END_OP))
        .Take();
  };
  const Bytes timed = suppress_if(MakeOpcode(EFI_IFR_EQ_ID_VAL_OP, Bytes{3, 0, kTimed, 0}));
  const Opcode first(timed);
  EXPECT_EQ(GetSuppressIfValue(first, first.Next().Next()), kTimed);
  const Bytes plain = suppress_if(MakeOpcode(EFI_IFR_TRUE_OP));
  EXPECT_EQ(GetSuppressIfValue(Opcode(plain), Opcode(plain).Next().Next()), kNoSuppressIfValue);
}

TEST(Accessors, AWalkEndsAtAnOpcodeThatCannotBe) {
  const Bytes ifr = ByteWriter()
                        .Write(MakeOpcode(EFI_IFR_SUPPRESS_IF_OP, {}, true))
                        .Write(MakeOpcode(EFI_IFR_TRUE_OP))
                        .Write(Bytes{EFI_IFR_TEXT_OP, 0})
                        .Write(MakeOpcode(EFI_IFR_END_OP))
                        .Take();
  size_t seen = 0;
  for ([[maybe_unused]] const Opcode inner : Opcode(ifr).Scope()) ++seen;
  EXPECT_EQ(seen, 1U);
  EXPECT_FALSE(Opcode(ifr).NextSibling());
  // One that claims more than there is reads as none.
  EXPECT_FALSE(Opcode(ByteSpan(Bytes{EFI_IFR_TEXT_OP, 8, 0, 0})));
}

}  // namespace
}  // namespace vorn::engine
