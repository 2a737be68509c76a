// The operators that both expression evaluators know, and their stack.
#pragma once

#include <vector>

#include "engine/forms/expression_value.h"
#include "engine/forms/ifr/opcode.h"

namespace vorn::engine {

class ValueStack {
 public:
  void Push(ExpressionValue value) { values_.push_back(std::move(value)); }
  // EFI_ACCESS_DENIED when it is empty.
  Result<ExpressionValue> Pop();
  bool empty() const { return values_.empty(); }

 private:
  std::vector<ExpressionValue> values_;
};

// UINT8 to UINT64, the comparisons, and the bitwise and arithmetic operators of two operands.
bool IsCommonOperator(Opcode opcode);

// Pops the operands of one of those. A division by zero is undefined.
Result<ExpressionValue> ApplyValueOperator(Opcode opcode, ValueStack& stack);

// The string with that id, with or without a text.
ExpressionValue StringValue(EFI_HII_HANDLE handle, EFI_STRING_ID id);

}  // namespace vorn::engine
