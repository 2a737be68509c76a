#include "engine/forms/string_operators.h"

#include "platform/base/config_hex.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/uefi/collation.h"

namespace vorn::engine {
namespace {

// Each DUP and CATENATE doubles a text, so a short expression could fill the memory.
constexpr size_t kMaxCatenatedLength = 4096;
constexpr uint64_t kNotFound = UINT64_MAX;

using Text = std::u16string;

Result<Text> PopText(ValueStack& stack) {
  ExpressionValue value = TRY(stack.Pop());
  if (!value.IsString()) return EFI_UNSUPPORTED;
  if (!value.text) return EFI_NOT_FOUND;
  return *std::move(value.text);
}

Result<uint64_t> PopInteger(ValueStack& stack) {
  const ExpressionValue value = TRY(stack.Pop());
  if (!value.IsInteger()) return EFI_UNSUPPORTED;
  return value.number;
}

Text AsciiUpper(Text text) {
  for (char16_t& character : text) character = ToAsciiUpper(character);
  return text;
}

Result<ExpressionValue> ConvertToString(ValueStack& stack, uint8_t format) {
  const ExpressionValue value = TRY(stack.Pop());
  if (value.IsString()) return value;
  if (value.type == EFI_IFR_TYPE_BOOLEAN) {
    return ExpressionValue::String(value.IsTrue() ? u"True" : u"False");
  }
  constexpr const char16_t* kFormats[] = {u"%ld", u"%ld", u"%lx", u"%lX"};
  if (!value.IsInteger() || format >= std::size(kFormats)) return EFI_UNSUPPORTED;
  return ExpressionValue::String(WideSPrint(kFormats[format], value.number));
}

Result<ExpressionValue> ConvertToUint(ValueStack& stack) {
  constexpr std::u16string_view kHexPrefix = u"0X";
  const ExpressionValue value = TRY(stack.Pop());
  if (value.IsNumber()) return ExpressionValue::Number(value.number);
  if (!value.IsString()) return EFI_UNSUPPORTED;
  if (!value.text) return EFI_NOT_FOUND;

  const Text text = AsciiUpper(*value.text);
  const size_t prefix = text.find(kHexPrefix);
  if (prefix == Text::npos) return ExpressionValue::Number(0);
  const Bytes number = HexStringToBuffer(text.substr(prefix + kHexPrefix.size()));
  if (number.size() > sizeof(uint64_t)) return EFI_BUFFER_TOO_SMALL;
  return ExpressionValue::Number(TRY(ByteReader(number).ReadUnsigned(number.size())));
}

Result<ExpressionValue> ConvertToBoolean(ValueStack& stack) {
  const ExpressionValue value = TRY(stack.Pop());
  if (value.IsNumber()) return ExpressionValue::Boolean(value.IsTrue());
  if (!value.IsString()) return value;
  if (!value.text) return EFI_INVALID_PARAMETER;
  if (*value.text != u"true" && *value.text != u"false") return ExpressionValue{};
  return ExpressionValue::Boolean(*value.text == u"true");
}

Result<ExpressionValue> ChangeCase(ValueStack& stack, bool to_upper) {
  Text text = TRY(PopText(stack));
  const auto collation = TRY(uefi::Collation::Locate());
  if (to_upper) {
    collation.ToUpper(text);
  } else {
    collation.ToLower(text);
  }
  return ExpressionValue::String(std::move(text));
}

Result<ExpressionValue> StringLength(ValueStack& stack) {
  const ExpressionValue value = TRY(stack.Pop());
  if (!value.text) return EFI_INVALID_PARAMETER;
  return ExpressionValue::Number(value.text->size());
}

Result<ExpressionValue> CatenateStrings(ValueStack& stack) {
  const Text right = TRY(PopText(stack));
  const Text left = TRY(PopText(stack));
  if (left.size() + right.size() > kMaxCatenatedLength) return EFI_OUT_OF_RESOURCES;
  return ExpressionValue::String(left + right);
}

Result<ExpressionValue> MatchString(ValueStack& stack) {
  const Text text = TRY(PopText(stack));
  const Text pattern = TRY(PopText(stack));
  return ExpressionValue::Boolean(TRY(uefi::Collation::Locate()).Matches(text, pattern));
}

Result<ExpressionValue> FindInString(ValueStack& stack, uint8_t format) {
  if (format > EFI_IFR_FF_CASE_INSENSITIVE) return EFI_UNSUPPORTED;
  const uint64_t index = TRY(PopInteger(stack));
  Text wanted = TRY(PopText(stack));
  Text text = TRY(PopText(stack));
  if (format == EFI_IFR_FF_CASE_INSENSITIVE) {
    wanted = AsciiUpper(wanted);
    text = AsciiUpper(text);
  }
  static_assert(Text::npos == kNotFound);
  return ExpressionValue::Number(index < text.size() ? text.find(wanted, index) : kNotFound);
}

Result<ExpressionValue> MidString(ValueStack& stack) {
  const uint64_t length = TRY(PopInteger(stack));
  const uint64_t index = TRY(PopInteger(stack));
  const Text text = TRY(PopText(stack));
  return ExpressionValue::String(index < text.size() ? text.substr(index, length) : Text());
}

Result<ExpressionValue> TokenString(ValueStack& stack) {
  const uint64_t index = TRY(PopInteger(stack));
  const Text delimiter = TRY(PopText(stack));
  const Text text = TRY(PopText(stack));
  size_t start = 0;
  for (uint64_t piece = 0;; ++piece) {
    const size_t end = delimiter.empty() ? Text::npos : text.find(delimiter, start);
    if (piece == index) return ExpressionValue::String(text.substr(start, end - start));
    if (end == Text::npos) return ExpressionValue::String({});
    start = end + delimiter.size();
  }
}

bool IsInRanges(char16_t character, const Text& pairs) {
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (character >= pairs[i] && character <= pairs[i + 1]) return true;
  }
  return false;
}

Result<ExpressionValue> SpanString(ValueStack& stack, uint8_t flags) {
  uint64_t index = TRY(PopInteger(stack));
  const Text ranges = TRY(PopText(stack));
  const Text text = TRY(PopText(stack));
  if (index >= text.size()) return EFI_UNSUPPORTED;
  const bool wants_inside = flags == EFI_IFR_FLAGS_FIRST_MATCHING;
  while (index < text.size() && IsInRanges(text[index], ranges) != wants_inside) ++index;
  return ExpressionValue::Number(index);
}

}  // namespace

bool IsStringOperator(Opcode opcode) {
  return opcode.Is(EFI_IFR_TO_STRING_OP, EFI_IFR_TO_UINT_OP, EFI_IFR_TO_BOOLEAN_OP,
                   EFI_IFR_TO_LOWER_OP, EFI_IFR_TO_UPPER_OP, EFI_IFR_LENGTH_OP, EFI_IFR_CATENATE_OP,
                   EFI_IFR_MATCH_OP, EFI_IFR_FIND_OP, EFI_IFR_MID_OP, EFI_IFR_TOKEN_OP,
                   EFI_IFR_SPAN_OP);
}

Result<ExpressionValue> ApplyStringOperator(Opcode opcode, ValueStack& stack) {
  switch (opcode.code()) {
    case EFI_IFR_TO_STRING_OP: return ConvertToString(stack, opcode.As<EFI_IFR_TO_STRING>().Format);
    case EFI_IFR_TO_UINT_OP: return ConvertToUint(stack);
    case EFI_IFR_TO_BOOLEAN_OP: return ConvertToBoolean(stack);
    case EFI_IFR_TO_LOWER_OP: return ChangeCase(stack, false);
    case EFI_IFR_TO_UPPER_OP: return ChangeCase(stack, true);
    case EFI_IFR_LENGTH_OP: return StringLength(stack);
    case EFI_IFR_CATENATE_OP: return CatenateStrings(stack);
    case EFI_IFR_MATCH_OP: return MatchString(stack);
    case EFI_IFR_FIND_OP: return FindInString(stack, opcode.As<EFI_IFR_FIND>().Format);
    case EFI_IFR_MID_OP: return MidString(stack);
    case EFI_IFR_TOKEN_OP: return TokenString(stack);
    case EFI_IFR_SPAN_OP: return SpanString(stack, opcode.As<EFI_IFR_SPAN>().Flags);
    default: return EFI_UNSUPPORTED;
  }
}

}  // namespace vorn::engine
