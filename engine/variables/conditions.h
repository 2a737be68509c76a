// A control's state under the conditions around it, and the checks that hold up a save.
#pragma once

#include "engine/forms/records.h"
#include "platform/base/result.h"

namespace vorn::engine {

enum class ConditionCode : uint8_t {
  kNone = 0,
  kSuppressed = 1,
  kGrayedOut = 3,
  kInconsistent = 4,
  kNoSubmit = 5,
};

ConditionCode EvaluateControlCondition(const ControlInfo& control);

// The state of `opcode`, such as one of the control's options, under `condition`.
ConditionCode EvaluateConditionAt(const ControlInfo& control, ByteSpan condition, ByteSpan opcode);

// The value of the question's first default expression, at the question's width.
Result<Bytes> EvaluateDefaultExpression(const ControlInfo& control);

// These show the first check that fails, and say whether there was one.
bool CheckInconsistentIf(const PageInfo& page);
bool CheckNoSubmitIf();

EFI_STATUS ShowUnrecoverableError(const std::u16string& text);

}  // namespace vorn::engine
