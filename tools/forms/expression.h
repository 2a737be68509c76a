// IFR expressions, written with C++'s operators: `mode == 2 && !(limit < 10)`.
#pragma once

#include <functional>
#include <vector>

#include "tools/forms/storage.h"
#include "tools/forms/text.h"

namespace vorn::tools::forms {

class Emitter;

template <typename T>
concept Integer = std::is_integral_v<T> || std::is_enum_v<T>;

// An integer, a bool or an enumerator.
struct Number {
  template <Integer T>
  Number(T number) : value(static_cast<uint64_t>(number)) {}

  uint64_t value;
};

// One opcode. `fields` is what follows its header.
Bytes MakeOpcode(EFI_IFR_OPCODE code, ByteSpan fields = {}, bool opens_scope = false);

class Expression {
 public:
  // TRUE or FALSE for a bool, or else the narrowest constant that holds the number.
  template <Integer T>
  Expression(T number)
      : Expression(std::is_same_v<T, bool> ? Truth(Number(number).value) : Constant(number)) {}
  Expression(const Field& question);
  explicit Expression(const Text& text);

  // Any opcode, after its operands: Op(EFI_IFR_MID_OP, {Expression("abc"), 1, 2}).
  static Expression Op(EFI_IFR_OPCODE code, const std::vector<Expression>& operands = {},
                       const Bytes& fields = {});

  // An expression of several opcodes gets a scope around all of them, as readers expect.
  void Emit(Emitter& out) const;

  friend Expression operator==(const Expression& left, const Expression& right);
  friend Expression IsAnyOf(const Field& question, const std::vector<Number>& values);
  friend Expression Get(const Field& field);
  friend Expression Set(const Field& field, const Expression& value);
  friend Expression Map(const Expression& input,
                        const std::vector<std::pair<Expression, Expression>>& pairs);

 private:
  // Ids are known only once the whole form set is, so the opcode's fields are made late.
  struct Term {
    EFI_IFR_OPCODE code;
    std::function<Bytes(Emitter&)> fields;
    bool opens_scope = false;
  };

  Expression() = default;
  static Expression Truth(bool truth);
  static Expression Constant(Number number);
  Expression& Append(const Expression& other);

  std::vector<Term> terms_;
  // For the expressions that are only that.
  std::optional<Field> question_;
  std::optional<uint64_t> constant_;
};

// A question against a 16-bit constant gives EQ_ID_VAL, which is what marks a special question.
Expression operator==(const Expression& left, const Expression& right);
Expression operator!=(const Expression& left, const Expression& right);
Expression operator<(const Expression& left, const Expression& right);
Expression operator<=(const Expression& left, const Expression& right);
Expression operator>(const Expression& left, const Expression& right);
Expression operator>=(const Expression& left, const Expression& right);
Expression operator&&(const Expression& left, const Expression& right);
Expression operator||(const Expression& left, const Expression& right);
Expression operator!(const Expression& operand);
Expression operator+(const Expression& left, const Expression& right);
Expression operator-(const Expression& left, const Expression& right);
Expression operator*(const Expression& left, const Expression& right);
Expression operator/(const Expression& left, const Expression& right);
Expression operator%(const Expression& left, const Expression& right);
Expression operator&(const Expression& left, const Expression& right);
Expression operator|(const Expression& left, const Expression& right);

Expression IsAnyOf(const Field& question, const std::vector<Number>& values);
// The question with that id, for one that has no field.
Expression QuestionRef(EFI_QUESTION_ID id);
// The question in whose scope the expression stands.
Expression This();
Expression RuleRef(uint8_t rule_id);

// For the READ and WRITE expressions of a form map.
Expression Get(const Field& field);
Expression Set(const Field& field, const Expression& value);
Expression Map(const Expression& input,
               const std::vector<std::pair<Expression, Expression>>& pairs);

}  // namespace vorn::tools::forms
