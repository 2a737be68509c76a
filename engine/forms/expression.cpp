#include "engine/forms/expression.h"

#include <algorithm>

#include "engine/forms/forms_package.h"
#include "engine/forms/questions.h"
#include "engine/forms/string_operators.h"
#include "engine/forms/table_services.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/scope.h"
#include "platform/base/text.h"

namespace vorn::engine {
namespace {

constexpr uint16_t kUefiVersion = 0x0231;
// Rules can refer to each other, in a circle or many times over.
constexpr size_t kMaxRuleDepth = 16;
constexpr size_t kMaxRuleCalls = 256;

// Every opcode that can be part of an expression, even those that only fail here.
bool IsExpressionOpcode(Opcode opcode) {
  const auto within = [&](EFI_IFR_OPCODE first, EFI_IFR_OPCODE last) {
    return opcode.code() >= first && opcode.code() <= last;
  };
  return within(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_NOT_OP) ||
         within(EFI_IFR_TO_LOWER_OP, EFI_IFR_MAP_OP) || within(EFI_IFR_MATCH_OP, EFI_IFR_SET_OP) ||
         within(EFI_IFR_EQUAL_OP, EFI_IFR_SPAN_OP) ||
         opcode.Is(EFI_IFR_VERSION_OP, EFI_IFR_CATENATE_OP, EFI_IFR_SECURITY_OP, EFI_IFR_MATCH2_OP);
}

ExpressionValue ReadDateOrTime(const ControlInfo& question) {
  EFI_TIME time{};
  // A date or time that cannot be read evaluates as zero.
  IgnoreError(GetDateTimeValue(question, time));
  EFI_IFR_TYPE_VALUE value{};
  if (question.type == ControlType::kDate) {
    value.date = {time.Year, time.Month, time.Day};
    return {EFI_IFR_TYPE_DATE, value.u64};
  }
  value.time = {time.Hour, time.Minute, time.Second};
  return {EFI_IFR_TYPE_TIME, value.u64};
}

// A variable that has no value yet reads as zeros, which is also what its questions show.
ExpressionValue ReadQuestion(const ControlInfo& question) {
  const Opcode opcode = question.opcode;
  if (opcode.Is(EFI_IFR_DATE_OP, EFI_IFR_TIME_OP)) return ReadDateOrTime(question);

  const size_t width = GetQuestionWidth(opcode);
  const auto read = [&](MutableByteSpan out) {
    // A value that cannot be read evaluates as zero.
    IgnoreError(GetVariableValue(question.variable_index, GetQuestionOffset(question), out));
  };
  ExpressionValue value = ExpressionValue::Number(0);
  read(AsWritableBytes(value.number).first(std::min(width, sizeof(value.number))));
  if (opcode.Is(EFI_IFR_CHECKBOX_OP)) {
    value.type = EFI_IFR_TYPE_BOOLEAN;
  } else if (opcode.Is(EFI_IFR_ONE_OF_OP, EFI_IFR_NUMERIC_OP)) {
    value.type =
        static_cast<EFI_IFR_TYPE>(opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
  } else if (opcode.Is(EFI_IFR_STRING_OP)) {
    Bytes characters(width);
    read(characters);
    value.type = EFI_IFR_TYPE_STRING;
    value.text = Ucs2FromBytes(characters);
  }
  return value;
}

// The one form set of the driver at that device path, or else `fallback`.
Result<PageId> FindTopPageOfDevice(const std::u16string& path, PageId fallback) {
  std::optional<PageId> match;
  for (const auto& page : Tables().pages) {
    const bool is_top =
        page->parent_page_id == kRootPage || page->flags.Has(PageFlag::kOtherDriver);
    if (!page->handle || !is_top || !IsListOfDevice(page->handle, path)) continue;
    if (match) return EFI_NOT_FOUND;
    match = page->page_id;
  }
  return match.value_or(fallback);
}

class Evaluator {
 public:
  Evaluator(const ControlInfo& control, Opcode start) : control_(control), start_(start) {}

  // The length counts from the start opcode.
  Result<Evaluation> Run(Opcode opcode) {
    ValueStack stack;
    size_t depth = 0;
    for (; depth > 0 || IsExpressionOpcode(opcode); opcode = opcode.Next()) {
      if (opcode.Is(EFI_IFR_END_OP)) {
        --depth;
        continue;
      }
      if (opcode.opens_scope()) ++depth;
      stack.Push(TRY(Execute(opcode, stack)));
    }
    ExpressionValue result = TRY(stack.Pop());
    if (!stack.empty()) return EFI_INVALID_PARAMETER;
    return Evaluation{std::move(result), start_.DistanceTo(opcode)};
  }

 private:
  Result<ExpressionValue> Execute(Opcode opcode, ValueStack& stack) {
    if (IsCommonOperator(opcode)) return ApplyValueOperator(opcode, stack);
    if (IsStringOperator(opcode)) return ApplyStringOperator(opcode, stack);
    switch (opcode.code()) {
      case EFI_IFR_TRUE_OP: return ExpressionValue::Boolean(true);
      case EFI_IFR_FALSE_OP: return ExpressionValue::Boolean(false);
      case EFI_IFR_ZERO_OP: return ExpressionValue{EFI_IFR_TYPE_NUM_SIZE_8, 0};
      case EFI_IFR_ONE_OP: return ExpressionValue{EFI_IFR_TYPE_NUM_SIZE_8, 1};
      case EFI_IFR_ONES_OP: return ExpressionValue::Number(UINT64_MAX);
      case EFI_IFR_VERSION_OP: return ExpressionValue{EFI_IFR_TYPE_NUM_SIZE_16, kUefiVersion};
      case EFI_IFR_UNDEFINED_OP: return ExpressionValue{};

      case EFI_IFR_AND_OP:
      case EFI_IFR_OR_OP: return AndOr(opcode, stack);
      case EFI_IFR_NOT_OP: return ExpressionValue::Boolean(!TRY(PopBoolean(stack)));
      case EFI_IFR_BITWISE_NOT_OP: return BitwiseNot(stack);
      case EFI_IFR_CONDITIONAL_OP: return Conditional(stack);
      case EFI_IFR_DUP_OP: return Duplicate(stack);

      case EFI_IFR_EQ_ID_VAL_OP: return EqIdVal(opcode.As<EFI_IFR_EQ_ID_VAL>());
      case EFI_IFR_EQ_ID_ID_OP: return EqIdId(opcode.As<EFI_IFR_EQ_ID_ID>());
      case EFI_IFR_EQ_ID_VAL_LIST_OP: return EqIdValList(opcode);
      case EFI_IFR_QUESTION_REF1_OP: return Question(opcode.As<EFI_IFR_QUESTION_REF1>().QuestionId);
      case EFI_IFR_QUESTION_REF2_OP: return Question(TRY(PopId(stack)));
      case EFI_IFR_QUESTION_REF3_OP: return QuestionRef3(opcode.As<EFI_IFR_QUESTION_REF3>(), stack);
      case EFI_IFR_THIS_OP: return This();
      case EFI_IFR_RULE_REF_OP: return RuleRef(opcode.As<EFI_IFR_RULE_REF>().RuleId);
      case EFI_IFR_STRING_REF1_OP:
        return StringValue(control_.handle, opcode.As<EFI_IFR_STRING_REF1>().StringId);
      case EFI_IFR_STRING_REF2_OP:
        return ExpressionValue::String(HiiText(control_.handle, TRY(PopId(stack))));
      default: return EFI_UNSUPPORTED;
    }
  }

  static Result<bool> PopBoolean(ValueStack& stack) {
    const ExpressionValue value = TRY(stack.Pop());
    if (value.type != EFI_IFR_TYPE_BOOLEAN) return EFI_INVALID_PARAMETER;
    return value.IsTrue();
  }

  static Result<uint16_t> PopId(ValueStack& stack) {
    const ExpressionValue value = TRY(stack.Pop());
    if (!value.IsInteger() || value.number > UINT16_MAX) return EFI_NOT_FOUND;
    return static_cast<uint16_t>(value.number);
  }

  static Result<ExpressionValue> AndOr(Opcode opcode, ValueStack& stack) {
    const bool right = TRY(PopBoolean(stack));
    const bool left = TRY(PopBoolean(stack));
    return ExpressionValue::Boolean(opcode.Is(EFI_IFR_AND_OP) ? left && right : left || right);
  }

  static Result<ExpressionValue> BitwiseNot(ValueStack& stack) {
    const ExpressionValue value = TRY(stack.Pop());
    if (!value.IsNumber()) return EFI_INVALID_PARAMETER;
    return ExpressionValue::Number(~value.number);
  }

  // The forms of this platform put the value for TRUE first, unlike the standard.
  static Result<ExpressionValue> Conditional(ValueStack& stack) {
    const ExpressionValue if_false = TRY(stack.Pop());
    const ExpressionValue if_true = TRY(stack.Pop());
    return TRY(PopBoolean(stack)) ? if_true : if_false;
  }

  static Result<ExpressionValue> Duplicate(ValueStack& stack) {
    const ExpressionValue value = TRY(stack.Pop());
    stack.Push(value);
    return value;
  }

  Result<ExpressionValue> Question(EFI_QUESTION_ID id) const {
    return GetQuestionValue(id, control_.page_id);
  }

  Result<ExpressionValue> EqIdVal(const EFI_IFR_EQ_ID_VAL& fields) const {
    return ExpressionValue::Boolean(TRY(Question(fields.QuestionId)).number == fields.Value);
  }

  Result<ExpressionValue> EqIdId(const EFI_IFR_EQ_ID_ID& fields) const {
    const ExpressionValue first = TRY(Question(fields.QuestionId1));
    const ExpressionValue second = TRY(Question(fields.QuestionId2));
    return ExpressionValue::Boolean(TRY(CompareExpressionValues(first, second)) == 0);
  }

  Result<ExpressionValue> EqIdValList(Opcode opcode) const {
    const auto fields = opcode.As<EFI_IFR_EQ_ID_VAL_LIST>();
    const auto value = static_cast<uint16_t>(TRY(Question(fields.QuestionId)).number);
    const auto list =
        TRY(opcode.After<EFI_IFR_EQ_ID_VAL_LIST>().ReadArray<uint16_t>(fields.ListLength));
    return ExpressionValue::Boolean(std::ranges::find(list, value) != list.end());
  }

  Result<ExpressionValue> QuestionRef3(const EFI_IFR_QUESTION_REF3& fields,
                                       ValueStack& stack) const {
    const EFI_QUESTION_ID id = TRY(PopId(stack));
    if (fields.Guid != EFI_GUID{}) {
      if (const auto page = FindFormSetFirstPage(fields.Guid)) return GetQuestionValue(id, *page);
    }
    if (fields.DevicePath == 0) return Question(id);
    const std::u16string path = TRY(GetHiiString(control_.handle, fields.DevicePath));
    return GetQuestionValue(id, TRY(FindTopPageOfDevice(path, control_.page_id)));
  }

  Result<ExpressionValue> This() const {
    if (!IsCheck(start_)) return Question(control_.question_id);
    const auto question = FindCheckedQuestion(control_.page_id, start_);
    if (!question) return EFI_NOT_FOUND;
    return ReadQuestion(*question);
  }

  Result<ExpressionValue> RuleRef(uint8_t rule_id) {
    const auto page = GetPageInfo(control_.page_id);
    if (!page) return EFI_NOT_FOUND;
    const auto rule = std::ranges::find_if(page->controls, [&](const auto& control) {
      return control->type == ControlType::kRule && control->question_id == rule_id;
    });
    if (rule == page->controls.end()) return EFI_NOT_FOUND;
    if (rule_depth_ == kMaxRuleDepth || ++rule_calls_ > kMaxRuleCalls) return EFI_OUT_OF_RESOURCES;
    const ScopedValue deeper(rule_depth_, rule_depth_ + 1);
    return TRY(Run((*rule)->condition)).value;
  }

  const ControlInfo& control_;
  const Opcode start_;
  size_t rule_depth_ = 0;
  size_t rule_calls_ = 0;
};

}  // namespace

// A check's control follows that of the question that holds it.
std::shared_ptr<ControlInfo> FindCheckedQuestion(PageId page_id, Opcode check) {
  const auto page = GetPageInfo(page_id);
  if (!page) return nullptr;
  std::shared_ptr<ControlInfo> question;
  for (const auto& control : page->controls) {
    if (control->opcode.empty() && Opcode(control->condition) == check) return question;
    if (IsQuestion(control->opcode)) question = control;
  }
  return nullptr;
}

Result<Evaluation> EvaluateExpression(const ControlInfo& control, Opcode start) {
  if (!IsCondition(start) && !IsCheck(start) && !start.Is(EFI_IFR_VALUE_OP)) return Evaluation{};
  return Evaluator(control, start).Run(start.Next());
}

Result<ExpressionValue> GetQuestionValue(EFI_QUESTION_ID id, PageId page_id) {
  const auto page = GetPageInfo(page_id);
  if (!page || !page->handle) return EFI_NOT_FOUND;
  const auto question = FindQuestion(id, page_id);
  return question ? ReadQuestion(*question) : ExpressionValue::Number(0);
}

}  // namespace vorn::engine
