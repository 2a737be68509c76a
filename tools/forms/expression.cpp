#include "tools/forms/expression.h"

#include <bit>

#include "tools/common/tool.h"
#include "tools/forms/emitter.h"

namespace vorn::tools::forms {
namespace {

template <typename... Values>
Bytes Concatenate(const Values&... values) {
  ByteWriter out;
  (out.Write(values), ...);
  return out.Take();
}

Bytes StorageFields(Emitter& out, const Field& field) {
  return Concatenate(out.VarStoreId(field), out.VarStoreInfo(field), NumberType(field.size));
}

}  // namespace

Bytes MakeOpcode(EFI_IFR_OPCODE code, ByteSpan fields, bool opens_scope) {
  const size_t length = sizeof(EFI_IFR_OP_HEADER) + fields.size();
  if (length > EFI_IFR_OP_HEADER::kLengthMask) throw ToolError("an opcode is too long");
  const auto scope = opens_scope ? EFI_IFR_OP_HEADER::kScope : 0;
  return Concatenate(EFI_IFR_OP_HEADER{code, static_cast<uint8_t>(length | scope)}, fields);
}

Expression::Expression(const Field& question) : question_(question) {
  terms_.push_back({EFI_IFR_QUESTION_REF1_OP,
                    [=](Emitter& out) { return Concatenate(out.QuestionOf(question)); }});
}

Expression::Expression(const Text& text) {
  terms_.push_back(
      {EFI_IFR_STRING_REF1_OP, [=](Emitter& out) { return Concatenate(out.StringId(text)); }});
}

Expression Expression::Truth(bool truth) {
  Expression result = Op(truth ? EFI_IFR_TRUE_OP : EFI_IFR_FALSE_OP);
  result.constant_ = truth;
  return result;
}

Expression Expression::Constant(Number number) {
  const size_t width = std::bit_ceil((static_cast<size_t>(std::bit_width(number.value)) + 7) / 8);
  Expression result = Op(static_cast<EFI_IFR_OPCODE>(EFI_IFR_UINT8_OP + std::countr_zero(width)),
                         {}, NumberBytes(number, width));
  result.constant_ = number.value;
  return result;
}

Expression Expression::Op(EFI_IFR_OPCODE code, const std::vector<Expression>& operands,
                          const Bytes& fields) {
  Expression result;
  for (const Expression& operand : operands) result.Append(operand);
  result.terms_.push_back({code, [=](Emitter&) { return fields; }});
  return result;
}

Expression& Expression::Append(const Expression& other) {
  terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
  return *this;
}

void Expression::Emit(Emitter& out) const {
  const bool scoped = terms_.size() > 1;
  for (const Term& term : terms_) {
    const bool opens_scope = term.opens_scope || (scoped && &term == &terms_.front());
    out.Write(MakeOpcode(term.code, term.fields(out), opens_scope));
  }
  if (scoped) out.End();
}

Expression operator==(const Expression& left, const Expression& right) {
  Expression result;
  if (left.question_ && right.constant_ && *right.constant_ <= UINT16_MAX) {
    const auto fields = [question = *left.question_, value = *right.constant_](Emitter& out) {
      return Concatenate(out.QuestionOf(question), static_cast<uint16_t>(value));
    };
    result.terms_.push_back({EFI_IFR_EQ_ID_VAL_OP, fields});
  } else if (left.question_ && right.question_) {
    const auto fields = [first = *left.question_, second = *right.question_](Emitter& out) {
      return Concatenate(out.QuestionOf(first), out.QuestionOf(second));
    };
    result.terms_.push_back({EFI_IFR_EQ_ID_ID_OP, fields});
  } else {
    result = Expression::Op(EFI_IFR_EQUAL_OP, {left, right});
  }
  return result;
}

Expression operator!=(const Expression& left, const Expression& right) { return !(left == right); }
Expression operator!(const Expression& operand) {
  return Expression::Op(EFI_IFR_NOT_OP, {operand});
}

#define VORN_BINARY_OPERATOR(symbol, code)                                      \
  Expression operator symbol(const Expression& left, const Expression& right) { \
    return Expression::Op(code, {left, right});                                 \
  }
VORN_BINARY_OPERATOR(<, EFI_IFR_LESS_THAN_OP)
VORN_BINARY_OPERATOR(<=, EFI_IFR_LESS_EQUAL_OP)
VORN_BINARY_OPERATOR(>, EFI_IFR_GREATER_THAN_OP)
VORN_BINARY_OPERATOR(>=, EFI_IFR_GREATER_EQUAL_OP)
VORN_BINARY_OPERATOR(&&, EFI_IFR_AND_OP)
VORN_BINARY_OPERATOR(||, EFI_IFR_OR_OP)
VORN_BINARY_OPERATOR(+, EFI_IFR_ADD_OP)
VORN_BINARY_OPERATOR(-, EFI_IFR_SUBTRACT_OP)
VORN_BINARY_OPERATOR(*, EFI_IFR_MULTIPLY_OP)
VORN_BINARY_OPERATOR(/, EFI_IFR_DIVIDE_OP)
VORN_BINARY_OPERATOR(%, EFI_IFR_MODULO_OP)
VORN_BINARY_OPERATOR(&, EFI_IFR_BITWISE_AND_OP)
VORN_BINARY_OPERATOR(|, EFI_IFR_BITWISE_OR_OP)
#undef VORN_BINARY_OPERATOR

Expression IsAnyOf(const Field& question, const std::vector<Number>& values) {
  std::vector<uint16_t> list;
  list.reserve(values.size());
  for (const Number& number : values) list.push_back(static_cast<uint16_t>(number.value));
  const auto fields = [=](Emitter& out) {
    return Concatenate(out.QuestionOf(question), static_cast<uint16_t>(list.size()), list);
  };
  Expression result;
  result.terms_.push_back({EFI_IFR_EQ_ID_VAL_LIST_OP, fields});
  return result;
}

Expression QuestionRef(EFI_QUESTION_ID id) {
  return Expression::Op(EFI_IFR_QUESTION_REF1_OP, {}, Concatenate(id));
}

Expression This() { return Expression::Op(EFI_IFR_THIS_OP); }

Expression RuleRef(uint8_t rule_id) { return Expression::Op(EFI_IFR_RULE_REF_OP, {}, {rule_id}); }

Expression Get(const Field& field) {
  Expression result;
  result.terms_.push_back(
      {EFI_IFR_GET_OP, [=](Emitter& out) { return StorageFields(out, field); }});
  return result;
}

Expression Set(const Field& field, const Expression& value) {
  Expression result;
  result.Append(value).terms_.push_back(
      {EFI_IFR_SET_OP, [=](Emitter& out) { return StorageFields(out, field); }});
  return result;
}

Expression Map(const Expression& input,
               const std::vector<std::pair<Expression, Expression>>& pairs) {
  Expression result = Expression::Op(EFI_IFR_MAP_OP, {input});
  result.terms_.back().opens_scope = true;
  for (const auto& [match, value] : pairs) result.Append(match).Append(value);
  return result.Append(Expression::Op(EFI_IFR_END_OP));
}

}  // namespace vorn::tools::forms
