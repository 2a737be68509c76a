// The evaluator of conditions, checks, rules and VALUE expressions.
#pragma once

#include "engine/forms/expression_value.h"
#include "engine/forms/ifr/opcode.h"
#include "engine/forms/records.h"

namespace vorn::engine {

struct Evaluation {
  ExpressionValue value;
  // From the start opcode to the first opcode after the expression, which may be the END of the
  // condition itself.
  size_t length = 0;
};

// Evaluates the expression of a condition, a check or a VALUE. Any other `start` gives an undefined
// value of length 0. The control supplies the strings, the page and the question that THIS means.
Result<Evaluation> EvaluateExpression(const ControlInfo& control, Opcode start);

inline Result<Evaluation> EvaluateExpression(const ControlInfo& control) {
  return EvaluateExpression(control, control.condition);
}

// The question that holds the check, on that page. Null for a check outside any question.
std::shared_ptr<ControlInfo> FindCheckedQuestion(PageId page, Opcode check);

// The current value, typed as the question is. An id that names no question gives the number 0.
Result<ExpressionValue> GetQuestionValue(EFI_QUESTION_ID id, PageId page);

}  // namespace vorn::engine
