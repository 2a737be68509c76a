// Links: engine_support
#include "engine/forms/expression.h"
#include "engine/forms/value_expression.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/setup_values.h"
#include "platform/base/byte_writer.h"
#include "tests/engine/support/sample_engine.h"
#include "tests/engine/support/sample_forms.h"
#include "tests/engine/support/test_driver.h"
#include "tests/fuzz/fuzzer.h"
#include "tools/forms/compiler.h"
#include "tools/forms/expression.h"

namespace vorn::test {
namespace {

using namespace tools::forms;

// Setup open on the sample, for the whole run.
class OpenSample {
 public:
  // The members are built before this body runs, so the driver's forms are there when setup opens.
  OpenSample() { VORN_ASSERT(!IsError(engine::OpenSetupValues())); }

  // Each expression is evaluated as if it stood in this question's scope.
  engine::ControlInfo Question() const {
    // The control is returned by value, so Evaluate can replace its condition and package without
    // touching the live one.
    for (const auto& control : engine::LiveControls()) {
      if (engine::HiiText(control->handle, control->prompt_id) == u"Limit") return *control;
    }
    VORN_ASSERT(false);
    return {};
  }

  SampleEngine& machine() { return machine_; }

 private:
  // Declared before the driver, so the machine exists first and is destroyed last.
  SampleEngine machine_;
  TestDriver driver_{EveryKindOfItem()};
};

// `first` is the opcode that the expression follows; the evaluation may not go beyond the input.
void Evaluate(engine::ControlInfo& control, EFI_IFR_OPCODE first, ByteSpan input) {
  const auto ifr = std::make_shared<const Bytes>(
      ByteWriter().Write(MakeOpcode(first, {}, true)).Write(input).Take());
  // The condition is only a view of the bytes. The package shares their ownership, which keeps
  // them alive after this function returns, when FuzzOne uses the control once more.
  control.condition = *ifr;
  control.package = ifr;
  if (const auto evaluation = engine::EvaluateExpression(control)) {
    // The limit includes the opcode put in front, as the evaluation starts there.
    VORN_ASSERT(evaluation->length <= ifr->size());
  }
}

}  // namespace

// Compiles one rule per expression into a form set, then cuts the expressions back out of the
// package, so the seeds have the encoding that the forms compiler gives them.
std::vector<Bytes> FuzzSeeds() {
  struct Numbers {
    uint8_t first;
    uint16_t second;
  };
  const Store<Numbers> numbers{{.name = u"Numbers", .guid = {}}};
  const Expression first = numbers[&Numbers::first];
  const Expression text(Text("a,b"));
  const std::vector<Expression> expressions = {
      first == 1 && !(Expression(numbers[&Numbers::second]) < 10),
      IsAnyOf(numbers[&Numbers::first], {1, 2, 3}) || RuleRef(1),
      Expression::Op(EFI_IFR_CONDITIONAL_OP, {true, This() * 3, Expression(7) / 0}),
      Expression::Op(EFI_IFR_TOKEN_OP, {text, Expression(Text(",")), 1}) ==
          Expression::Op(EFI_IFR_MID_OP, {text, 2, 1}),
      Expression::Op(EFI_IFR_SPAN_OP, {text, Expression(Text("az")), 0}, {1}) >
          Expression::Op(EFI_IFR_FIND_OP, {text, Expression(Text("b")), 0}, {0}),
      Expression::Op(EFI_IFR_TO_UINT_OP,
                     {Expression::Op(EFI_IFR_TO_STRING_OP, {Expression(255)}, {2})}) %
          4,
      Map(This(), {{1, 10}, {2, Set(numbers[&Numbers::second], Get(numbers[&Numbers::first]))}}),
  };
  // The ids in the seeds are those of any form set, which is as good as any others.
  FormSet form_set{.guid = "6A1F3D95-0E27-4C84-B3A6-58D9E02F17C3"_guid};
  Items items = {Numeric{.prompt = "First", .storage = numbers[&Numbers::first]},
                 Numeric{.prompt = "Second", .storage = numbers[&Numbers::second]}};
  // The rules can share the id 1 because this package is only cut up here and never opened in
  // setup.
  for (const Expression& expression : expressions) items.push_back(Rule(1, expression));
  form_set.forms = {Form{1, "Seeds", items}};
  const Bytes package = Compile(form_set).package;

  // Each seed is a rule's expression, with the END that closes the rule.
  std::vector<Bytes> seeds;
  // Offsets count from the first opcode, behind the package header.
  const ByteSpan opcodes = ByteSpan(package).subspan(sizeof(EFI_HII_PACKAGE_HEADER));
  for (size_t at = 0; at + 1 < opcodes.size();) {
    // The byte after the opcode holds the length in its low seven bits and the scope flag in the
    // top one: 0x82 is two bytes long and opens a scope.
    const size_t length = opcodes[at + 1] & EFI_IFR_OP_HEADER::kLengthMask;
    // A length of zero would keep `at` in place for ever.
    if (length < sizeof(EFI_IFR_OP_HEADER)) break;
    if (opcodes[at] == EFI_IFR_RULE_OP) {
      size_t end = at + length;
      // Depth starts at 1 for the scope that the rule itself opens. An opcode with the scope flag
      // adds one and each END takes one away, so the ENDs of nested expressions do not close the
      // rule early.
      for (size_t depth = 1; depth > 0 && end + 1 < opcodes.size();) {
        const uint8_t header = opcodes[end + 1];
        if (opcodes[end] == EFI_IFR_END_OP)
          --depth;
        else if (header & EFI_IFR_OP_HEADER::kScope)
          ++depth;
        // Also done for the END that brings the depth to 0, so `end` lies behind it and the seed
        // includes it.
        end += header & EFI_IFR_OP_HEADER::kLengthMask;
      }
      // Leaves out the RULE opcode itself. With the rule at 10, a length of 3 and `end` at 20, the
      // seed is the 7 bytes from 13 on.
      seeds.push_back(ToBytes(opcodes.subspan(at + length, end - at - length)));
    }
    at += length;
  }
  return seeds;
}

void FuzzOne(ByteSpan input) {
  // Built for the first input and kept for the later ones, so a stored change would carry over to
  // them; the comparison at the end rules that out for the non-volatile variables.
  static OpenSample sample;
  const auto before = sample.machine().NonVolatileVariables();
  engine::ControlInfo control = sample.Question();
  // The same bytes are evaluated behind each of these opcodes.
  for (const EFI_IFR_OPCODE first :
       {EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP, EFI_IFR_VALUE_OP}) {
    Evaluate(control, first, input);
  }
  // Here the input stands alone, without an opcode in front. The control still has the condition
  // and package of the last Evaluate.
  engine::EvaluateValueExpression(engine::Opcode(input), control);
  VORN_ASSERT(sample.machine().NonVolatileVariables() == before);
}

}  // namespace vorn::test
