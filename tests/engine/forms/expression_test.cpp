// Conditions, checks, rules and value expressions, evaluated on the questions of a form.
#include "engine/forms/expression.h"

#include <gmock/gmock.h>

#include "engine/forms/questions.h"
#include "engine/forms/value_expression.h"
#include "engine/variables/conditions.h"
#include "engine/variables/hii_notifications.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/byte_writer.h"
#include "tests/engine/support/engine_fixture.h"

namespace vorn::engine {
namespace {

using namespace tools::forms;

struct Values {
  uint8_t five;
  uint32_t wide;
  uint8_t check;
  char16_t text[4];
  char16_t empty[4];
  uint8_t spare;
};

constexpr EFI_GUID kValuesGuid = "9B2E6F04-7C31-4A8D-B5E2-1F60D93A7C48"_guid;
const Store<Values> kValues{{.name = u"Values", .guid = kValuesGuid}};
constexpr EFI_QUESTION_ID kNotARule = 9;

// What an evaluation is to give: a value, or a failure.
struct Outcome {
  EFI_STATUS status = EFI_SUCCESS;
  EFI_IFR_TYPE type = EFI_IFR_TYPE_UNDEFINED;
  uint64_t number = 0;
  std::optional<std::u16string> text;
};

Outcome Number(uint64_t number, EFI_IFR_TYPE type = EFI_IFR_TYPE_NUM_SIZE_64) {
  return {.type = type, .number = number};
}
Outcome Truth(bool truth) { return Number(truth, EFI_IFR_TYPE_BOOLEAN); }
Outcome Characters(std::u16string text) { return {.type = EFI_IFR_TYPE_STRING, .text = text}; }
Outcome Undefined() { return {}; }
Outcome Fails(EFI_STATUS status) { return {.status = status}; }

void ExpectOutcome(const Result<ExpressionValue>& value, const Outcome& expected) {
  ASSERT_EQ(value.status(), expected.status);
  if (IsError(expected.status)) return;
  if (expected.type == EFI_IFR_TYPE_UNDEFINED) {
    EXPECT_TRUE(value->IsUndefined()) << "type " << int{value->type};
    return;
  }
  EXPECT_EQ(value->type, expected.type);
  if (expected.text) {
    EXPECT_EQ(value->text, expected.text);
  } else {
    EXPECT_EQ(value->number, expected.number);
  }
}

Expression Operator(EFI_IFR_OPCODE code, const std::vector<Expression>& operands,
                    Bytes fields = {}) {
  return Expression::Op(code, operands, fields);
}
Expression Str(const char* text) { return Expression(Text(text)); }

struct Case {
  const char* name;
  Expression expression;
  Outcome outcome;
};

std::vector<Case> Cases() {
  const Expression five = kValues[&Values::five];
  const Expression check = kValues[&Values::check];
  const Expression text = kValues[&Values::text];
  const Expression empty = kValues[&Values::empty];
  constexpr uint8_t kLowerHex = 2;
  constexpr uint8_t kUpperHex = 3;
  constexpr uint64_t kAllOnes = UINT64_MAX;
  constexpr uint8_t kFirstOutside = 1;
  return {
      {"5 - 2", Expression(5) - 2, Number(3)},
      {"2 - 5", Expression(2) - 5, Number(uint64_t{0} - 3)},
      {"2 - 5 < 0", Expression(2) - 5 < 0, Truth(true)},
      {"multiply by the low half", Expression(2) * uint64_t{0x100000003}, Number(6)},
      {"divide by 0", Expression(7) / 0, Undefined()},
      {"modulo", Expression(7) % 4, Number(3)},
      {"modulo 0", Expression(7) % 0, Undefined()},
      {"conditional", Operator(EFI_IFR_CONDITIONAL_OP, {true, 10, 20}),
       Number(10, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"two values left", Operator(EFI_IFR_ONE_OP, {1}), Fails(EFI_INVALID_PARAMETER)},
      {"a number is no boolean", !Expression(1), Fails(EFI_INVALID_PARAMETER)},

      {"a question by its width", five + 0, Number(5)},
      {"a value list", IsAnyOf(kValues[&Values::wide], {5}), Truth(true)},
      {"not a checkbox", !check, Truth(false)},
      {"a checkbox and", check && true, Truth(true)},
      {"the length of a string question", Operator(EFI_IFR_LENGTH_OP, {text}), Number(3)},
      {"an empty string question", Operator(EFI_IFR_LENGTH_OP, {empty}), Number(0)},
      {"a string question compared", Str("abc") == text, Truth(true)},

      {"a rule", Operator(EFI_IFR_ADD_OP, {10, RuleRef(1)}), Number(16)},
      {"a question is no rule", RuleRef(kNotARule), Fails(EFI_NOT_FOUND)},
      {"a reset button is no question", QuestionRef(kNotARule) + 1, Number(5)},
      {"security is unknown here", Operator(EFI_IFR_SECURITY_OP, {}, Bytes(sizeof(EFI_GUID))),
       Fails(EFI_UNSUPPORTED)},
      {"get belongs to value expressions", Get(kValues[&Values::five]) == 5,
       Fails(EFI_UNSUPPORTED)},

      {"lower-case hex", Operator(EFI_IFR_TO_STRING_OP, {255}, {kLowerHex}), Characters(u"ff")},
      {"upper-case hex", Operator(EFI_IFR_TO_STRING_OP, {255}, {kUpperHex}), Characters(u"FF")},
      {"true as a string", Operator(EFI_IFR_TO_STRING_OP, {true}, {0}), Characters(u"True")},
      {"hex text to a number", Operator(EFI_IFR_TO_UINT_OP, {Str("id0x1f")}), Number(0x1F)},
      {"decimal text to a number", Operator(EFI_IFR_TO_UINT_OP, {Str("31")}), Number(0)},
      {"find from 2", Operator(EFI_IFR_FIND_OP, {Str("abcb"), Str("b"), 2}, {0}), Number(3)},
      {"find from 4", Operator(EFI_IFR_FIND_OP, {Str("abcb"), Str("b"), 4}, {0}), Number(kAllOnes)},
      {"mid", Operator(EFI_IFR_MID_OP, {Str("abcde"), 1, 3}), Characters(u"bcd")},
      {"mid past the end", Operator(EFI_IFR_MID_OP, {Str("abcde"), 1, 10}), Characters(u"bcde")},
      {"token 1", Operator(EFI_IFR_TOKEN_OP, {Str("a,b,c"), Str(","), 1}), Characters(u"b")},
      {"token 3", Operator(EFI_IFR_TOKEN_OP, {Str("a,b,c"), Str(","), 3}), Characters(u"")},
      {"span inside", Operator(EFI_IFR_SPAN_OP, {Str("--a"), Str("az"), 0}, {0}), Number(2)},
      {"span outside every range",
       Operator(EFI_IFR_SPAN_OP, {Str("ab5-"), Str("az09"), 0}, {kFirstOutside}), Number(3)},
      {"catenate", Operator(EFI_IFR_CATENATE_OP, {Str("ab"), text}), Characters(u"ababc")},
  };
}

Items CaseItems(const std::vector<Case>& cases) {
  Items items = {
      Numeric{.prompt = "Five", .storage = kValues[&Values::five]},
      Numeric{.prompt = "Wide", .storage = kValues[&Values::wide]},
      // Its default id is the number of the question after it.
      ResetButton{.prompt = "Reset", .default_id = kNotARule},
      Numeric{.prompt = "Not a rule", .id = kNotARule, .storage = kValues[&Values::spare]},
      Checkbox{.prompt = "Check", .storage = kValues[&Values::check]},
      String{.prompt = "Text", .storage = kValues[&Values::text]},
      String{.prompt = "Empty", .storage = kValues[&Values::empty]},
      Rule(1, Expression(kValues[&Values::five]) + 1),
  };
  for (const Case& item : cases) items.push_back(SuppressIf{item.expression, {Label{item.name}}});
  return items;
}

class Expressions : public test::EngineTest {
 protected:
  void OpenWithValues(Items items) { OpenWithValues(FormSetOf(std::move(items))); }
  void OpenWithValues(const FormSet& form_set) {
    driver = &AddDriver(form_set);
    driver->buffers[u"Values"] = ToBytes(AsBytes(
        Values{.five = 5, .wide = 0x10005, .check = 1, .text = u"abc", .empty = {}, .spare = 4}));
    OpenSetup();
  }

  test::TestDriver* driver = nullptr;
};

TEST_F(Expressions, EachOperatorGivesItsValue) {
  const std::vector<Case> cases = Cases();
  OpenWithValues(CaseItems(cases));
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    const ControlInfo& label = Control(Widen(item.name));
    const Result<Evaluation> evaluation = EvaluateExpression(label);
    ExpectOutcome(evaluation ? Result<ExpressionValue>(evaluation->value)
                             : Result<ExpressionValue>(evaluation.status()),
                  item.outcome);
    // The expression ends where the condition's statements begin, whatever scopes it opened.
    if (evaluation) {
      EXPECT_EQ(Opcode(ByteSpan(label.condition).subspan(evaluation->length)),
                Opcode(label.opcode));
    }
  }
}

Bytes Opcodes(std::initializer_list<Bytes> opcodes) {
  ByteWriter out;
  for (const Bytes& opcode : opcodes) out.Write(opcode);
  return out.Take();
}

Bytes EqIdVal(EFI_QUESTION_ID question, uint16_t value) {
  return MakeOpcode(EFI_IFR_EQ_ID_VAL_OP, ByteWriter().Write(question).Write(value).Take());
}

// Shaped like the IPv4 form of the machine's network driver, whose conditions are written the way
// its compiler writes them: a sequence of opcodes without a scope of their own.
TEST_F(Expressions, ConfiguredRevealsDhcpAndDhcpHidesTheAddresses) {
  struct Ip4 {
    uint8_t configured;
    uint8_t dhcp;
    char16_t address[16];
    char16_t mask[16];
  };
  const Store<Ip4> ip4{{.name = u"Ip4", .guid = kValuesGuid}};
  constexpr EFI_QUESTION_ID kConfigured = 0x101;
  constexpr EFI_QUESTION_ID kDhcp = 0x102;
  const Bytes not_configured = EqIdVal(kConfigured, 0);
  OpenWithValues({
      Checkbox{.prompt = "Configured", .id = kConfigured, .storage = ip4[&Ip4::configured]},
      Op{EFI_IFR_SUPPRESS_IF_OP,
         {},
         Items{Raw{not_configured}, OneOf{.prompt = "Enable DHCP",
                                          .id = kDhcp,
                                          .storage = ip4[&Ip4::dhcp],
                                          .options = {{"Disabled", 0}, {"Enabled", 1}}}}},
      Op{EFI_IFR_SUPPRESS_IF_OP,
         {},
         Items{Raw{Opcodes({not_configured, EqIdVal(kDhcp, 1), MakeOpcode(EFI_IFR_OR_OP)})},
               String{.prompt = "Local IP Address", .storage = ip4[&Ip4::address]},
               String{.prompt = "Local NetMask", .storage = ip4[&Ip4::mask]}}},
  });
  const auto shown = [](std::u16string_view prompt) {
    return EvaluateControlCondition(Control(prompt)) != ConditionCode::kSuppressed;
  };
  const auto expect = [&](bool dhcp, bool addresses) {
    EXPECT_EQ(shown(u"Enable DHCP"), dhcp);
    EXPECT_EQ(shown(u"Local IP Address"), addresses);
    EXPECT_EQ(shown(u"Local NetMask"), addresses);
  };
  expect(false, false);
  ASSERT_OK(Change(u"Configured", 1));
  expect(true, true);
  ASSERT_OK(Change(u"Enable DHCP", 1));
  expect(true, false);
  ASSERT_OK(Change(u"Configured", 0));
  expect(false, false);
}

Bytes Scoped(EFI_IFR_OPCODE code, Bytes fields = {}) { return MakeOpcode(code, fields, true); }
Bytes Plain(EFI_IFR_OPCODE code, Bytes fields = {}) { return MakeOpcode(code, fields); }
Bytes End() { return Plain(EFI_IFR_END_OP); }

TEST_F(Expressions, AValueExpressionRunsItsFirstOpcodeAndThatOnesScope) {
  OpenWithValues({Numeric{.prompt = "Five", .storage = kValues[&Values::five]}});
  const EFI_VARSTORE_ID store = driver->compiled().var_stores.front().id;
  const auto storage = [&](uint16_t offset, EFI_IFR_TYPE type) {
    return ByteWriter().Write(store).Write(offset).Write(type).Take();
  };
  const uint16_t wide_at = offsetof(Values, wide);
  const ControlInfo& five = Control(u"Five");
  struct ValueCase {
    const char* name;
    Bytes ifr;
    Outcome outcome;
  };
  const ValueCase cases[] = {
      {"a constant", Plain(EFI_IFR_UINT16_OP, {7, 0}), Number(7, EFI_IFR_TYPE_NUM_SIZE_16)},
      {"no scope, so the first opcode only",
       Opcodes({Plain(EFI_IFR_UINT8_OP, {2}), Plain(EFI_IFR_UINT8_OP, {3}), Plain(EFI_IFR_ADD_OP)}),
       Number(2, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"a sum",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {2}), Plain(EFI_IFR_UINT8_OP, {3}), Plain(EFI_IFR_ADD_OP),
                End()}),
       Number(5)},
      {"a remainder",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {7}), Plain(EFI_IFR_UINT8_OP, {4}),
                Plain(EFI_IFR_MODULO_OP), End()}),
       Number(3)},
      {"a division by 0",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {7}), Plain(EFI_IFR_UINT8_OP, {0}),
                Plain(EFI_IFR_DIVIDE_OP), End()}),
       Undefined()},
      {"a map that matches",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {2}), Scoped(EFI_IFR_MAP_OP), Plain(EFI_IFR_UINT8_OP, {1}),
                Plain(EFI_IFR_UINT8_OP, {10}), Plain(EFI_IFR_UINT8_OP, {2}),
                Plain(EFI_IFR_UINT8_OP, {20}), End(), End()}),
       Number(20, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"a map that does not",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {4}), Scoped(EFI_IFR_MAP_OP), Plain(EFI_IFR_UINT8_OP, {1}),
                Plain(EFI_IFR_UINT8_OP, {10}), End(), End()}),
       Undefined()},
      {"a pair that works on the stack",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {2}), Plain(EFI_IFR_UINT8_OP, {3}),
                Plain(EFI_IFR_UINT8_OP, {1}), Scoped(EFI_IFR_MAP_OP), Plain(EFI_IFR_UINT8_OP, {1}),
                Plain(EFI_IFR_ADD_OP), End(), End()}),
       Number(5)},
      {"a comparison, as a number a question can store",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {3}), Plain(EFI_IFR_UINT16_OP, {3, 0}),
                Plain(EFI_IFR_EQUAL_OP), End()}),
       Number(1, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"a comparison that cannot be made takes its operands and gives nothing",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {1}), Plain(EFI_IFR_UINT8_OP, {3}),
                Plain(EFI_IFR_GET_OP, storage(0, EFI_IFR_TYPE_STRING)), Plain(EFI_IFR_EQUAL_OP),
                End()}),
       Number(1, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"a conditional that holds",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {1}), Plain(EFI_IFR_UINT8_OP, {10}),
                Plain(EFI_IFR_UINT8_OP, {20}), Plain(EFI_IFR_CONDITIONAL_OP), End()}),
       Number(10, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"a conditional that does not",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {0}), Plain(EFI_IFR_UINT8_OP, {10}),
                Plain(EFI_IFR_UINT8_OP, {20}), Plain(EFI_IFR_CONDITIONAL_OP), End()}),
       Number(20, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"this", Plain(EFI_IFR_THIS_OP), Number(5, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"a set as wide as its type only",
       Opcodes({Scoped(EFI_IFR_UINT16_OP, {0x34, 0x12}),
                Plain(EFI_IFR_SET_OP, storage(0, EFI_IFR_TYPE_NUM_SIZE_8)), End()}),
       Number(0x1234, EFI_IFR_TYPE_NUM_SIZE_16)},
      {"get", Plain(EFI_IFR_GET_OP, storage(wide_at, EFI_IFR_TYPE_NUM_SIZE_32)),
       Number(0x10005, EFI_IFR_TYPE_NUM_SIZE_32)},
      {"a get of another varstore",
       Plain(EFI_IFR_GET_OP, ByteWriter()
                                 .Write(static_cast<EFI_VARSTORE_ID>(store + 1))
                                 .Write(uint16_t{0})
                                 .Write(EFI_IFR_TYPE_NUM_SIZE_8)
                                 .Take()),
       Undefined()},
      {"a get of no fixed size", Plain(EFI_IFR_GET_OP, storage(0, EFI_IFR_TYPE_BUFFER)),
       Undefined()},
      {"set",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {9}),
                Plain(EFI_IFR_SET_OP, storage(0, EFI_IFR_TYPE_NUM_SIZE_8)), End()}),
       Number(9, EFI_IFR_TYPE_NUM_SIZE_8)},
      {"a set of nothing",
       Opcodes({Scoped(EFI_IFR_UINT8_OP, {7}), Plain(EFI_IFR_UINT8_OP, {0}),
                Plain(EFI_IFR_DIVIDE_OP),
                Plain(EFI_IFR_SET_OP, storage(0, EFI_IFR_TYPE_NUM_SIZE_8)), End()}),
       Undefined()},
      {"undefined", Plain(EFI_IFR_UNDEFINED_OP), Undefined()},
  };
  for (const ValueCase& item : cases) {
    SCOPED_TRACE(item.name);
    ExpectOutcome(EvaluateValueExpression(Opcode(item.ifr), five), item.outcome);
  }
  EXPECT_EQ(Value(u"Five"), 9);
}

// What a READ gives is stored as wide as the question, cut or padded with zeros, also for a
// question on another form of the same form set.
TEST_F(Expressions, AQuestionTakesAValueAtItsOwnWidth) {
  FormSet form_set = FormSetOf({Numeric{.prompt = "Five", .storage = kValues[&Values::five]}});
  form_set.forms.push_back(
      Form{2,
           "Other",
           {Numeric{.prompt = "Wide", .id = 0x31, .storage = kValues[&Values::wide]},
            String{.prompt = "Text", .id = 0x32, .storage = kValues[&Values::text]}}});
  OpenWithValues(form_set);
  const ControlInfo& five = Control(u"Five");
  const PageId page = five.page_id;
  ASSERT_NE(Control(u"Wide").page_id, page);

  const struct {
    std::u16string_view prompt;
    ExpressionValue value;
    uint64_t stored;
  } numbers[] = {
      {u"Wide", {EFI_IFR_TYPE_NUM_SIZE_32, 0x0102'0304}, 0x0102'0304},
      {u"Wide", {EFI_IFR_TYPE_NUM_SIZE_8, 9}, 9},
      {u"Five", ExpressionValue::Number(0xAB'CDEF'0000'1234), 0x34},
  };
  for (const auto& [prompt, value, stored] : numbers) {
    EXPECT_OK(SetQuestionValue(Control(prompt).question_id, page, value));
    EXPECT_EQ(Value(prompt), stored) << Narrow(prompt);
  }
  EXPECT_EQ(Value(u"Wide"), 9) << "the question after Five keeps its value";

  const ControlInfo& text = Control(u"Text");
  const auto stored_text = [&] {
    return GetVariableValueAs<std::array<char16_t, 4>>(text.variable_index, offsetof(Values, text));
  };
  EXPECT_OK(SetQuestionValue(text.question_id, page, ExpressionValue::String(u"xy")));
  EXPECT_EQ(*stored_text(), (std::array<char16_t, 4>{u'x', u'y', 0, 0}));
  EXPECT_OK(SetQuestionValue(text.question_id, page, ExpressionValue::String(u"abcdef")));
  EXPECT_EQ(*stored_text(), (std::array<char16_t, 4>{u'a', u'b', u'c', u'd'}));

  constexpr EFI_QUESTION_ID kNoQuestion = 0x7777;
  EXPECT_OK(SetQuestionValue(kNoQuestion, page, ExpressionValue::Number(1)));
  RemoveDriver(*driver);
  EXPECT_TRUE(ApplyHiiNotifications());
  EXPECT_EQ(SetQuestionValue(five.question_id, page, ExpressionValue::Number(1)), EFI_NOT_FOUND);
}

// On a standard form map a question reads its value through its READ expression each time its
// state is asked for, and runs its WRITE expression; a READ that gives nothing leaves the value.
TEST_F(Expressions, AMappedQuestionReadsAndWritesThroughItsExpressions) {
  FormSet form_set = FormSetOf({Label{"Front"}});
  form_set.forms.push_back(
      FormMap{2,
              {{"Standard", EFI_HII_STANDARD_FORM_GUID}},
              {Numeric{.prompt = "Mapped",
                       .storage = kValues[&Values::five],
                       .with = {ReadWith(Map(This(), {{5, 50}, {6, 60}})),
                                WriteWith(Set(kValues[&Values::spare], This() + 1))}}}});
  OpenWithValues(form_set);
  const ControlInfo& mapped = Control(u"Mapped");
  const auto spare = [&] {
    return *GetVariableValueAs<uint8_t>(mapped.variable_index, offsetof(Values, spare));
  };
  ASSERT_TRUE(mapped.flags.Has(ControlFlag::kMapped));

  EXPECT_EQ(EvaluateControlCondition(mapped), ConditionCode::kNone);
  EXPECT_EQ(Value(u"Mapped"), 50);
  EXPECT_EQ(spare(), 51) << "the WRITE sees what the READ stored";

  EXPECT_OK(SetVariableValue(mapped.variable_index, offsetof(Values, spare), AsBytes(uint8_t{0})));
  EXPECT_EQ(EvaluateControlCondition(mapped), ConditionCode::kNone);
  EXPECT_EQ(Value(u"Mapped"), 50) << "50 matches no pair";
  EXPECT_EQ(spare(), 51);
}

}  // namespace
}  // namespace vorn::engine
