// The question that a control's condition tests. The board marks its special controls that way.
#pragma once

#include <optional>

#include "engine/forms/records.h"

namespace vorn::engine {

inline constexpr uint16_t kNoCompareValue = 0xFFFE;

struct ConditionQuestion {
  ByteSpan opcode;  // From the comparison on.
  VariableIndex variable_index;
  const ConditionVariableRecord* record;  // Never null.
  uint16_t compare_value;                 // The first, if it is a list.
};

// The variable of the question that the outermost condition compares; kSetup when there is none.
VariableIndex GetConditionVariableIndex(const ControlInfo& control);

// The first condition around the control that tests one of the setup data's condition variables.
std::optional<ConditionQuestion> FindConditionQuestion(const ControlInfo& control);

// Its value, or kNoCompareValue.
uint16_t GetConditionCompareValue(const ControlInfo& control);

}  // namespace vorn::engine
