// Where each opcode keeps its fields. Every function gives 0 for an opcode without that field.
#pragma once

#include "engine/forms/ifr/opcode.h"
#include "platform/protocols/setup_data.h"

namespace vorn::engine {

// An opcode that begins with a question header.
bool IsQuestion(Opcode opcode);
// SUPPRESS_IF, GRAY_OUT_IF or DISABLE_IF.
bool IsCondition(Opcode opcode);
// INCONSISTENT_IF or NO_SUBMIT_IF.
bool IsCheck(Opcode opcode);

EFI_IFR_QUESTION_HEADER GetQuestionHeader(Opcode opcode);

// A TEXT has a help but no prompt here; its control has both.
EFI_STRING_ID GetPromptToken(Opcode opcode);
EFI_STRING_ID GetHelpToken(Opcode opcode);
// Of a form, a subtitle or a form set.
EFI_STRING_ID GetTitleToken(Opcode opcode);

// A number's limits, or the limits of a string's or password's length.
uint64_t GetMinimumValue(Opcode opcode);
uint64_t GetMaximumValue(Opcode opcode);
uint64_t GetStepValue(Opcode opcode);

// The bytes that the value takes in its variable; 0 for an ordered list.
size_t GetQuestionWidth(Opcode opcode);

struct Option {
  EFI_STRING_ID string_id;
  uint64_t value;
  EFI_IFR_TYPE type;  // One of the four number types.

  size_t size() const { return size_t{1} << type; }
};

Option ReadOption(Opcode one_of_option);

// The size of a value of that type; 0 for the types that have no fixed size.
size_t GetIfrTypeSize(EFI_IFR_TYPE type);

// The value of a UINT8 to UINT64 opcode, in its own width. Empty for any other opcode.
ByteSpan GetConstantBytes(Opcode opcode);

ControlType GetCheckboxControlType(Opcode checkbox);

inline constexpr uint16_t kNoSuppressIfValue = 0xFFFF;

// What the last SUPPRESS_IF between the two opcodes first compares a question with.
uint16_t GetSuppressIfValue(Opcode suppress_if, Opcode inside);

// The bytes from a condition or check to the first opcode after its expression.
size_t GetConditionExpressionLength(Opcode opcode);

}  // namespace vorn::engine
