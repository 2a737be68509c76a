// A value on the stack of an IFR expression.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/hii.h"

namespace vorn::engine {

struct ExpressionValue {
  static ExpressionValue Number(uint64_t number) { return {EFI_IFR_TYPE_NUM_SIZE_64, number}; }
  static ExpressionValue Boolean(bool truth) { return {EFI_IFR_TYPE_BOOLEAN, truth}; }
  static ExpressionValue String(std::u16string text) {
    return {EFI_IFR_TYPE_STRING, 0, std::move(text)};
  }

  bool IsInteger() const { return type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  // Arithmetic also takes booleans, times and dates.
  bool IsNumber() const { return type <= EFI_IFR_TYPE_DATE; }
  bool IsString() const { return type == EFI_IFR_TYPE_STRING; }
  bool IsUndefined() const { return type > EFI_IFR_TYPE_STRING; }
  // Whether a condition with this result applies.
  bool IsTrue() const { return IsNumber() && number != 0; }

  EFI_IFR_TYPE type = EFI_IFR_TYPE_UNDEFINED;
  uint64_t number = 0;  // Zero-extended. A time or date is laid out as in a variable.
  // A string carries its text, so that evaluating leaves nothing behind in the HII database.
  // Nothing for a string id that has no text.
  std::optional<std::u16string> text;
};

// Negative, zero or positive. Numbers compare by the sign of their difference.
Result<int> CompareExpressionValues(const ExpressionValue& a, const ExpressionValue& b);

}  // namespace vorn::engine
