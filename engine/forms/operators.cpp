#include "engine/forms/operators.h"

#include "engine/forms/ifr/accessors.h"
#include "engine/strings/hii_strings.h"

namespace vorn::engine {
namespace {

bool IsWithin(Opcode opcode, EFI_IFR_OPCODE first, EFI_IFR_OPCODE last) {
  return opcode.code() >= first && opcode.code() <= last;
}

bool IsConstant(Opcode opcode) { return IsWithin(opcode, EFI_IFR_UINT8_OP, EFI_IFR_UINT64_OP); }

bool IsComparison(Opcode opcode) {
  return IsWithin(opcode, EFI_IFR_EQUAL_OP, EFI_IFR_LESS_EQUAL_OP);
}

bool Holds(EFI_IFR_OPCODE comparison, int order) {
  switch (comparison) {
    case EFI_IFR_EQUAL_OP: return order == 0;
    case EFI_IFR_NOT_EQUAL_OP: return order != 0;
    case EFI_IFR_GREATER_THAN_OP: return order > 0;
    case EFI_IFR_GREATER_EQUAL_OP: return order >= 0;
    case EFI_IFR_LESS_THAN_OP: return order < 0;
    default: return order <= 0;
  }
}

std::optional<uint64_t> Calculate(EFI_IFR_OPCODE operation, uint64_t left, uint64_t right) {
  constexpr uint64_t kBits = 64;
  const auto low_half = static_cast<uint32_t>(right);
  switch (operation) {
    case EFI_IFR_BITWISE_AND_OP: return left & right;
    case EFI_IFR_BITWISE_OR_OP: return left | right;
    case EFI_IFR_SHIFT_LEFT_OP: return left << right % kBits;
    case EFI_IFR_SHIFT_RIGHT_OP: return left >> right % kBits;
    case EFI_IFR_ADD_OP: return left + right;
    case EFI_IFR_SUBTRACT_OP: return left - right;
    case EFI_IFR_MULTIPLY_OP: return left * low_half;
    default:
      if (low_half == 0) return std::nullopt;
      return operation == EFI_IFR_DIVIDE_OP ? left / low_half : left % low_half;
  }
}

}  // namespace

Result<ExpressionValue> ValueStack::Pop() {
  if (values_.empty()) return EFI_ACCESS_DENIED;
  ExpressionValue top = std::move(values_.back());
  values_.pop_back();
  return top;
}

bool IsCommonOperator(Opcode opcode) {
  return IsConstant(opcode) || (IsWithin(opcode, EFI_IFR_EQUAL_OP, EFI_IFR_MODULO_OP) &&
                                !opcode.Is(EFI_IFR_BITWISE_NOT_OP));
}

Result<ExpressionValue> ApplyValueOperator(Opcode opcode, ValueStack& stack) {
  if (IsConstant(opcode)) {
    const auto type = static_cast<EFI_IFR_TYPE>(opcode.code() - EFI_IFR_UINT8_OP);
    return ExpressionValue{
        type, TRY(ByteReader(GetConstantBytes(opcode)).ReadUnsigned(GetIfrTypeSize(type)))};
  }
  const ExpressionValue right = TRY(stack.Pop());
  const ExpressionValue left = TRY(stack.Pop());
  if (IsComparison(opcode)) {
    return ExpressionValue::Boolean(
        Holds(opcode.code(), TRY(CompareExpressionValues(left, right))));
  }
  if (!left.IsNumber() || !right.IsNumber()) return EFI_INVALID_PARAMETER;
  const auto result = Calculate(opcode.code(), left.number, right.number);
  return result ? ExpressionValue::Number(*result) : ExpressionValue{};
}

ExpressionValue StringValue(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  ExpressionValue value{EFI_IFR_TYPE_STRING, id};
  if (auto text = GetHiiString(handle, id)) value.text = *std::move(text);
  return value;
}

Result<int> CompareExpressionValues(const ExpressionValue& a, const ExpressionValue& b) {
  if (a.IsNumber() && b.IsNumber()) {
    const auto difference = static_cast<int64_t>(a.number - b.number);
    return difference < 0 ? -1 : int{difference > 0};
  }
  if (!a.IsString() || !b.IsString()) return EFI_INVALID_PARAMETER;
  if (a.text && b.text) return a.text->compare(*b.text);
  const bool same_id = !a.text && !b.text && a.number == b.number && a.number != 0;
  if (same_id) return 0;
  return EFI_INVALID_PARAMETER;
}

}  // namespace vorn::engine
