#include "engine/forms/ifr/accessors.h"

#include "platform/protocols/ifr_extensions.h"

namespace vorn::engine {
namespace {

enum class Limit { kMinimum, kMaximum, kStep };

uint64_t GetNumericLimit(Opcode numeric, Limit limit) {
  const size_t width = GetQuestionWidth(numeric);
  ByteReader limits = numeric.After<EFI_IFR_NUMERIC>();
  if (IsError(limits.Skip(ToUnderlying(limit) * width))) return 0;
  return limits.ReadUnsigned(width).ValueOr(0);
}

bool HasPrompt(Opcode opcode) { return IsQuestion(opcode) || opcode.Is(EFI_IFR_RESET_BUTTON_OP); }

}  // namespace

bool IsQuestion(Opcode opcode) {
  return opcode.Is(EFI_IFR_ONE_OF_OP, EFI_IFR_CHECKBOX_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_PASSWORD_OP,
                   EFI_IFR_ACTION_OP, EFI_IFR_REF_OP, EFI_IFR_DATE_OP, EFI_IFR_TIME_OP,
                   EFI_IFR_STRING_OP, EFI_IFR_ORDERED_LIST_OP);
}

bool IsCondition(Opcode opcode) {
  return opcode.Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP, EFI_IFR_DISABLE_IF_OP);
}

bool IsCheck(Opcode opcode) {
  return opcode.Is(EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP);
}

EFI_IFR_QUESTION_HEADER GetQuestionHeader(Opcode opcode) {
  return IsQuestion(opcode) ? opcode.As<EFI_IFR_QUESTION>().Question : EFI_IFR_QUESTION_HEADER{};
}

EFI_STRING_ID GetPromptToken(Opcode opcode) {
  return HasPrompt(opcode) ? opcode.As<EFI_IFR_TEXT>().Statement.Prompt : 0;
}

EFI_STRING_ID GetHelpToken(Opcode opcode) {
  const bool has_help = HasPrompt(opcode) || opcode.Is(EFI_IFR_TEXT_OP);
  return has_help ? opcode.As<EFI_IFR_TEXT>().Statement.Help : 0;
}

EFI_STRING_ID GetTitleToken(Opcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_FORM_OP: return opcode.As<EFI_IFR_FORM>().FormTitle;
    case EFI_IFR_SUBTITLE_OP: return opcode.As<EFI_IFR_SUBTITLE>().Statement.Prompt;
    case EFI_IFR_FORM_SET_OP: return opcode.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default: return 0;
  }
}

uint64_t GetMinimumValue(Opcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_NUMERIC_OP: return GetNumericLimit(opcode, Limit::kMinimum);
    case EFI_IFR_PASSWORD_OP: return opcode.As<EFI_IFR_PASSWORD>().MinSize;
    case EFI_IFR_STRING_OP: return opcode.As<EFI_IFR_STRING>().MinSize;
    default: return 0;
  }
}

uint64_t GetMaximumValue(Opcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_NUMERIC_OP: return GetNumericLimit(opcode, Limit::kMaximum);
    case EFI_IFR_PASSWORD_OP: return opcode.As<EFI_IFR_PASSWORD>().MaxSize;
    case EFI_IFR_STRING_OP: return opcode.As<EFI_IFR_STRING>().MaxSize;
    default: return 0;
  }
}

uint64_t GetStepValue(Opcode opcode) {
  return opcode.Is(EFI_IFR_NUMERIC_OP) ? GetNumericLimit(opcode, Limit::kStep) : 0;
}

size_t GetQuestionWidth(Opcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return size_t{1} << (opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
    case EFI_IFR_CHECKBOX_OP: return sizeof(BOOLEAN);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return GetMaximumValue(opcode) * sizeof(char16_t);
    case EFI_IFR_DATE_OP: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP: return sizeof(EFI_HII_TIME);
    default: return 0;
  }
}

Option ReadOption(Opcode one_of_option) {
  const auto fields = one_of_option.As<EFI_IFR_ONE_OF_OPTION>();
  const bool is_number = fields.Type <= EFI_IFR_TYPE_NUM_SIZE_64;
  Option option{fields.Option, 0, is_number ? fields.Type : EFI_IFR_TYPE_NUM_SIZE_8};
  option.value =
      one_of_option.After<EFI_IFR_ONE_OF_OPTION>().ReadUnsigned(option.size()).ValueOr(0);
  return option;
}

size_t GetIfrTypeSize(EFI_IFR_TYPE type) {
  if (type <= EFI_IFR_TYPE_NUM_SIZE_64) return size_t{1} << type;
  switch (type) {
    case EFI_IFR_TYPE_BOOLEAN: return sizeof(BOOLEAN);
    case EFI_IFR_TYPE_TIME: return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TYPE_STRING: return sizeof(EFI_STRING_ID);
    default: return 0;
  }
}

ByteSpan GetConstantBytes(Opcode opcode) {
  if (opcode.code() < EFI_IFR_UINT8_OP || opcode.code() > EFI_IFR_UINT64_OP) return {};
  const size_t width = size_t{1} << (opcode.code() - EFI_IFR_UINT8_OP);
  return opcode.After<EFI_IFR_OP_HEADER>().Take(width).ValueOr({});
}

ControlType GetCheckboxControlType(Opcode checkbox) {
  for (const Opcode inner : checkbox.Scope()) {
    if (inner.Is(EFI_IFR_GUID_OP) && inner.As<EFI_IFR_GUID>().Guid == kMarkedCheckboxGuid) {
      return ControlType::kMarkedCheckbox;
    }
  }
  return ControlType::kCheckbox;
}

uint16_t GetSuppressIfValue(Opcode suppress_if, Opcode inside) {
  if (!suppress_if.Is(EFI_IFR_SUPPRESS_IF_OP)) return 0;
  Opcode last = suppress_if;
  for (const Opcode opcode : suppress_if.Scope()) {
    if (opcode.Is(EFI_IFR_SUPPRESS_IF_OP)) last = opcode;
    if (opcode != inside) continue;
    const Opcode comparison = last.FindInScope(EFI_IFR_EQ_ID_VAL_OP);
    return comparison ? comparison.As<EFI_IFR_EQ_ID_VAL>().Value : kNoSuppressIfValue;
  }
  return kNoSuppressIfValue;
}

size_t GetConditionExpressionLength(Opcode opcode) {
  if (!IsCondition(opcode) && !IsCheck(opcode)) return 0;
  return opcode.DistanceTo(opcode.Next().NextSibling());
}

}  // namespace vorn::engine
