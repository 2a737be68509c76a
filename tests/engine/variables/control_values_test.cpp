// What lies between a control and its stored value: dates and times, reloads, question ids, the
// question that a condition tests, and IFR of a control's own.
#include "engine/variables/control_values.h"

#include <gmock/gmock.h>

#include "engine/forms/questions.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/condition_question.h"
#include "engine/variables/conditions.h"
#include "platform/base/byte_writer.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/engine/variables/knobs.h"

namespace vorn::engine {
namespace {

using namespace tools::forms;
using test::Knobs;

struct Moments {
  EFI_HII_DATE date;
  EFI_HII_TIME time;
};

constexpr EFI_GUID kKnobsGuid = "5B0C7E12-94A6-4D3F-B8E1-2C7F60A9D431"_guid;
constexpr EFI_GUID kMarkedGuid = "5B0C7E12-94A6-4D3F-B8E1-2C7F60A9D432"_guid;
const Store<Knobs> kKnobs{{.name = u"Knobs", .guid = kKnobsGuid}};
// The board's setup data marks the questions that test it.
const Store<Knobs> kMarked{
    {.name = u"Marked", .guid = kMarkedGuid, .special = Special{.kind = SpecialKind::kBootEntry}}};
const Store<Moments> kMoments{{.name = u"Moments", .guid = kKnobsGuid}};

template <typename Value>
Bytes BytesOf(const Value& value) {
  return ToBytes(AsBytes(value));
}

class ControlValues : public test::EngineTest {
 protected:
  template <typename Value>
  static Bytes Stored(const ControlInfo& control, size_t offset) {
    return BytesOf(*GetVariableValueAs<Value>(control.variable_index, offset));
  }
};

// A field out of range keeps what is stored when that is in range, and else falls back; zero
// months and days pass. The clock is given what was asked, whatever it is.
TEST_F(ControlValues, ADateOrTimeOutOfRangeKeepsTheStoredField) {
  AddDriver(FormSetOf({Date{.prompt = "Day", .storage = kMoments[&Moments::date]},
                       Time{.prompt = "Hour", .storage = kMoments[&Moments::time]},
                       Time{.prompt = "Clock"}, Time{.prompt = "Alarm", .wake_up = true}}));
  OpenSetup();
  const ControlInfo& day = Control(u"Day");
  const ControlInfo& hour = Control(u"Hour");
  const size_t time_offset = offsetof(Moments, time);

  const struct {
    EFI_HII_DATE stored;
    EFI_TIME given;
    EFI_HII_DATE expected;
  } dates[] = {
      {{2020, 5, 7}, {.Year = 2021, .Month = 13, .Day = 32}, {2021, 5, 7}},
      {{2020, 14, 40}, {.Year = 2021, .Month = 13, .Day = 32}, {2021, 1, 1}},
      {{2020, 5, 7}, {.Year = 2021, .Month = 0, .Day = 0}, {2021, 0, 0}},
  };
  for (const auto& [stored, given, expected] : dates) {
    EXPECT_OK(SetVariableValue(day.variable_index, 0, AsBytes(stored)));
    EXPECT_OK(SetDateTimeValue(day, given));
    EXPECT_EQ(Stored<EFI_HII_DATE>(day, 0), BytesOf(expected)) << int{given.Month};
  }
  const struct {
    EFI_HII_TIME stored;
    EFI_TIME given;
    EFI_HII_TIME expected;
  } times[] = {
      {{10, 20, 30}, {.Hour = 25, .Minute = 60, .Second = 61}, {10, 20, 30}},
      {{30, 70, 70}, {.Hour = 24, .Minute = 60, .Second = 60}, {0, 0, 0}},
      {{10, 20, 30}, {.Hour = 23, .Minute = 0, .Second = 59}, {23, 0, 59}},
  };
  for (const auto& [stored, given, expected] : times) {
    EXPECT_OK(SetVariableValue(hour.variable_index, time_offset, AsBytes(stored)));
    EXPECT_OK(SetDateTimeValue(hour, given));
    EXPECT_EQ(Stored<EFI_HII_TIME>(hour, time_offset), BytesOf(expected)) << int{given.Hour};
  }
  EFI_TIME read{};
  EXPECT_OK(GetDateTimeValue(hour, read));
  EXPECT_EQ(std::tuple(read.Hour, read.Minute, read.Second), std::tuple(23, 0, 59));

  EFI_TIME now = firmware.real_time_clock().Now();
  now.Hour = 25;
  EXPECT_EQ(SetDateTimeValue(Control(u"Clock"), now), EFI_INVALID_PARAMETER);
  now.Hour = 3;
  EXPECT_OK(SetDateTimeValue(Control(u"Alarm"), now));
  EXPECT_TRUE(firmware.real_time_clock().wakeup_enabled);
  EXPECT_EQ(firmware.real_time_clock().wakeup_time.Hour, 3);
}

// A reload takes a stored value that differs; one that does not is offered to an interactive
// control's driver again.
TEST_F(ControlValues, AReloadTakesAChangedValueOrAsksTheDriverAgain) {
  test::TestDriver& driver = AddDriver(FormSetOf(
      {Numeric{.prompt = "A", .storage = kKnobs[&Knobs::a]},
       Numeric{.prompt = "B", .storage = kKnobs[&Knobs::b], .flags = kInteractive},
       Checkbox{.prompt = "Switch", .storage = kKnobs[&Knobs::c], .with = {MarkedCheckbox()}},
       Time{.prompt = "Clock"}}));
  driver.buffers[u"Knobs"] = {1, 2, 3, 4};
  OpenSetup();
  driver.calls.clear();

  driver.buffers[u"Knobs"] = {9, 8, 3, 4};
  EXPECT_OK(ReloadControlValue(Control(u"A")));
  EXPECT_EQ(Value(u"A"), 9);
  EXPECT_OK(ReloadControlValue(Control(u"B")));
  EXPECT_EQ(Value(u"B"), 8);
  EXPECT_TRUE(driver.TakeActions().empty());

  EXPECT_OK(ReloadControlValue(Control(u"A")));
  EXPECT_TRUE(driver.TakeActions().empty()) << "A is not interactive";
  EXPECT_OK(ReloadControlValue(Control(u"B")));
  EXPECT_EQ(driver.TakeActions(), std::vector{EFI_BROWSER_ACTION_RETRIEVE});

  EXPECT_EQ(Control(u"Switch").type, ControlType::kMarkedCheckbox);
  EXPECT_EQ(GetControlValueWidth(Control(u"Switch")), 0);
  EXPECT_EQ(ReloadControlValue(Control(u"Switch")), EFI_UNSUPPORTED);
  EXPECT_OK(ReloadControlValue(Control(u"Clock")));
}

TEST_F(ControlValues, QuestionIdsAndTheQuestionThatAConditionTests) {
  const Field a = kKnobs[&Knobs::a];
  AddDriver(FormSetOf({Label{"Note"}, Numeric{.prompt = "A", .id = 0x21, .storage = a},
                       SuppressIf{a == 1, {Numeric{.prompt = "Named", .storage = a}}},
                       GrayOutIf{!(a == 1), {Numeric{.prompt = "Negated", .storage = a}}},
                       SuppressIf{Expression(a) > 5, {Numeric{.prompt = "Compared", .storage = a}}},
                       DisableIf{a == 1, {Numeric{.prompt = "Disabled", .storage = a}}}}));
  OpenSetup();
  const ControlInfo& question = Control(u"A");
  EXPECT_EQ(FindControlByQuestionId(question.page_id, 0x21).ValueOr(SIZE_MAX), 1U);
  EXPECT_EQ(FindControlByQuestionId(question.page_id, 0).ValueOr(SIZE_MAX), 0U)
      << "the label asks no question";
  EXPECT_EQ(FindControlByQuestionId(question.page_id, 0x7777).status(), EFI_NOT_FOUND);

  ASSERT_NE(question.variable_index, VariableIndex::kSetup);
  for (const auto& [prompt, index] : {std::pair{u"Named", question.variable_index},
                                      {u"Negated", question.variable_index},
                                      {u"Compared", VariableIndex::kSetup},
                                      {u"Disabled", VariableIndex::kSetup}}) {
    EXPECT_EQ(GetConditionVariableIndex(Control(prompt)), index) << Narrow(prompt);
  }
}

// The first condition that tests a marked question counts, however deep among the conditions around
// the control; each one that does not hands on to the condition that follows its expression.
TEST_F(ControlValues, TheMarkedQuestionIsFoundAlongTheChainOfConditions) {
  const Field plain = kKnobs[&Knobs::a];
  const Field marked = kMarked[&Knobs::b];
  AddBoardDriver(FormSetOf(
      {Numeric{.prompt = "Marked", .storage = marked},
       SuppressIf{marked == 4, {Numeric{.prompt = "Direct", .storage = plain}}},
       SuppressIf{IsAnyOf(marked, {5, 6}), {Numeric{.prompt = "Listed", .storage = plain}}},
       GrayOutIf{!(marked == 8), {Numeric{.prompt = "Negated", .storage = plain}}},
       SuppressIf{plain == 1,
                  {GrayOutIf{marked == 3, {Numeric{.prompt = "Inner", .storage = plain}}}}},
       DisableIf{plain == 1,
                 {SuppressIf{marked == 7, {Numeric{.prompt = "Disabled", .storage = plain}}}}},
       GrayOutIf{marked == 2,
                 {SuppressIf{plain == 1, {Numeric{.prompt = "Outer", .storage = plain}}}}},
       SuppressIf{plain == 1,
                  {GrayOutIf{plain == 2, {Numeric{.prompt = "Plain", .storage = plain}}}}},
       SuppressIf{plain == 1,
                  {Label{"Between"},
                   GrayOutIf{marked == 9, {Numeric{.prompt = "Apart", .storage = plain}}}}},
       Numeric{.prompt = "Bare", .storage = plain}}));
  OpenSetup();
  const VariableIndex marked_index = Control(u"Marked").variable_index;
  ASSERT_NE(marked_index, Control(u"Bare").variable_index);

  for (const auto& [prompt, value] : {std::pair{u"Direct", 4},
                                      {u"Listed", 5},
                                      {u"Negated", 8},
                                      {u"Inner", 3},
                                      {u"Disabled", 7},
                                      {u"Outer", 2}}) {
    const ControlInfo& control = Control(prompt);
    const auto question = FindConditionQuestion(control);
    ASSERT_TRUE(question) << Narrow(prompt);
    EXPECT_EQ(question->variable_index, marked_index) << Narrow(prompt);
    EXPECT_EQ(question->record->guid, kMarkedGuid) << Narrow(prompt);
    EXPECT_EQ(question->compare_value, value) << Narrow(prompt);
    EXPECT_EQ(GetConditionCompareValue(control), value) << Narrow(prompt);
    const Opcode comparison = question->opcode;
    EXPECT_TRUE(comparison.Is(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_EQ_ID_VAL_LIST_OP)) << Narrow(prompt);
    EXPECT_TRUE(Opcode(control.condition).IsBefore(comparison) &&
                comparison.IsBefore(control.opcode))
        << Narrow(prompt);
  }
  // A chain ends at the first opcode that is not a condition.
  for (const char16_t* prompt : {u"Plain", u"Apart", u"Bare"}) {
    EXPECT_FALSE(FindConditionQuestion(Control(prompt))) << Narrow(prompt);
    EXPECT_EQ(GetConditionCompareValue(Control(prompt)), kNoCompareValue) << Narrow(prompt);
  }
}

// A control given IFR of its own keeps the conditions around it and reads its options from the new
// scope; its value stays where it was.
TEST_F(ControlValues, AClonedControlKeepsItsConditionsAndTakesTheNewOptions) {
  const Field a = kKnobs[&Knobs::a];
  AddDriver(FormSetOf(
      {Numeric{.prompt = "A", .storage = a},
       SuppressIf{
           a == 1,
           {Label{"Before"},
            OneOf{.prompt = "Hidden", .storage = kKnobs[&Knobs::b], .options = {{"Off", 0}}}}},
       OneOf{.prompt = "Free", .storage = kKnobs[&Knobs::c], .options = {{"Off", 0}}}}));
  OpenSetup();
  constexpr uint8_t kNewValue = 7;
  ByteWriter scope;
  scope
      .Write(EFI_IFR_ONE_OF_OPTION{{EFI_IFR_ONE_OF_OPTION_OP, sizeof(EFI_IFR_ONE_OF_OPTION) + 1},
                                   Control(u"A").prompt_id,
                                   0,
                                   EFI_IFR_TYPE_NUM_SIZE_8})
      .Write(kNewValue)
      .Write(EFI_IFR_OP_HEADER{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)});

  ControlInfo& hidden = Control(u"Hidden");
  const size_t offset = GetQuestionOffset(hidden);
  const Bytes conditions =
      ToBytes(hidden.condition.first(Opcode(hidden.condition).DistanceTo(hidden.opcode)));
  const Bytes question = ToBytes(Opcode(hidden.opcode).bytes());
  const auto cloned = CloneControlOpcodes(hidden, scope.bytes());
  ASSERT_OK(cloned.status());
  EXPECT_EQ(ToBytes(*cloned), question);
  EXPECT_EQ(cloned->data(), hidden.opcode.data()) << "the opcode can be patched in place";
  EXPECT_EQ(ToBytes(hidden.condition.first(conditions.size())), conditions);
  EXPECT_EQ(hidden.condition.data() + conditions.size(), hidden.opcode.data());
  EXPECT_EQ(GetQuestionOffset(hidden), offset);

  const std::vector<Option> options = GetOptionList(hidden).options;
  ASSERT_EQ(options.size(), 1U);
  EXPECT_EQ(options[0].value, kNewValue);
  for (const auto& [value, code] :
       {std::pair{1, ConditionCode::kSuppressed}, {0, ConditionCode::kNone}}) {
    EXPECT_OK(SetVariableValue(hidden.variable_index, offsetof(Knobs, a), AsBytes(uint8_t(value))));
    EXPECT_EQ(EvaluateControlCondition(hidden), code) << value;
  }

  ControlInfo& free = Control(u"Free");
  ASSERT_OK(CloneControlOpcodes(free, scope.bytes()).status());
  EXPECT_TRUE(free.condition.empty());
  EXPECT_EQ(EvaluateControlCondition(free), ConditionCode::kNone);
  EXPECT_EQ(GetOptionList(free).options.size(), 1U);
}

}  // namespace
}  // namespace vorn::engine
