// The expression operators that take or give strings.
#pragma once

#include "engine/forms/operators.h"

namespace vorn::engine {

bool IsStringOperator(Opcode opcode);

// Pops the operator's operands.
Result<ExpressionValue> ApplyStringOperator(Opcode opcode, ValueStack& stack);

}  // namespace vorn::engine
