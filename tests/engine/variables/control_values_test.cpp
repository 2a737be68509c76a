// What lies between a control and its stored value: dates and times, reloads, question ids and the
// question that a condition tests.
#include "engine/variables/control_values.h"

#include <gmock/gmock.h>

#include "engine/variables/callbacks.h"
#include "engine/variables/condition_question.h"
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
const Store<Knobs> kKnobs{{.name = u"Knobs", .guid = kKnobsGuid}};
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

}  // namespace
}  // namespace vorn::engine
