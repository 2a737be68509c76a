// The smaller evaluator of READ, WRITE and default expressions on the pages of a form map.
#pragma once

#include "engine/forms/expression_value.h"
#include "engine/forms/ifr/opcode.h"
#include "engine/forms/records.h"

namespace vorn::engine {

// Runs `first` and the scope that it opens. The result is undefined when nothing is left.
ExpressionValue EvaluateValueExpression(Opcode first, const ControlInfo& control);

// An id that names no question is no failure.
EFI_STATUS SetQuestionValue(EFI_QUESTION_ID id, PageId page, const ExpressionValue& value);

// The value as a question of that width stores it: cut, or padded with zeros.
Bytes ToStoredValue(const ExpressionValue& value, size_t width);

}  // namespace vorn::engine
