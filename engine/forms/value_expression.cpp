#include "engine/forms/value_expression.h"

#include <algorithm>

#include "engine/forms/expression.h"
#include "engine/forms/operators.h"
#include "engine/forms/questions.h"
#include "engine/forms/table_services.h"
#include "engine/variables/variable_cache.h"

namespace vorn::engine {
namespace {

// The bytes that a GET or SET names.
struct Place {
  VariableIndex variable;
  size_t offset;
  size_t size;
};

Result<Place> FindPlace(const EFI_IFR_GET& fields, const ControlInfo& control) {
  const size_t size = GetIfrTypeSize(fields.VarStoreType);
  if (size == 0) return EFI_UNSUPPORTED;
  const VariableIndex first = TRY(FindVariableOfVarStore(fields.VarStoreId, control));
  if (!GetVariableInfo(first)->flags.Has(VariableFlag::kNameValue)) {
    return Place{first, fields.VarStoreInfo, size};
  }
  // Each name of a name/value varstore is a variable of its own.
  const auto& variables = Tables().variables;
  const auto named = std::ranges::find_if(variables, [&](const VariableInfo& variable) {
    return variable.handle == control.handle && variable.var_store_id == fields.VarStoreId &&
           variable.name_id == fields.VarStoreInfo;
  });
  if (named == variables.end()) return EFI_NOT_FOUND;
  return Place{static_cast<VariableIndex>(named - variables.begin()), 0, size};
}

class ValueEvaluator {
 public:
  explicit ValueEvaluator(const ControlInfo& control) : control_(control) {}

  ExpressionValue Run(Opcode first) {
    const Opcode end = first.NextSibling();
    for (Opcode opcode = first; opcode && opcode != end;) {
      if (opcode.Is(EFI_IFR_UNDEFINED_OP)) return {};
      // An opcode that fails, or that means nothing here, is passed over.
      if (auto value = Execute(opcode)) stack_.Push(*std::move(value));
      opcode = opcode.Is(EFI_IFR_MAP_OP) ? opcode.NextSibling() : opcode.Next();
    }
    return stack_.Pop().ValueOr({});
  }

 private:
  Result<ExpressionValue> Execute(Opcode opcode) {
    switch (opcode.code()) {
      case EFI_IFR_MAP_OP: return Map(opcode);
      case EFI_IFR_GET_OP: return Get(opcode.As<EFI_IFR_GET>());
      case EFI_IFR_SET_OP: return Set(opcode.As<EFI_IFR_SET>());
      case EFI_IFR_CONDITIONAL_OP: return Conditional();
      case EFI_IFR_THIS_OP: return GetQuestionValue(control_.question_id, control_.page_id);
      default: return Operate(opcode);
    }
  }

  Result<ExpressionValue> Operate(Opcode opcode) {
    if (!IsCommonOperator(opcode)) return EFI_UNSUPPORTED;
    ExpressionValue value = TRY(ApplyValueOperator(opcode, stack_));
    // A comparison gives a number here, which a question can store.
    if (value.type == EFI_IFR_TYPE_BOOLEAN) value.type = EFI_IFR_TYPE_NUM_SIZE_8;
    return value;
  }

  Result<ExpressionValue> Map(Opcode map) {
    const ExpressionValue input = TRY(stack_.Pop());
    const auto is_entry = [](Opcode opcode) { return opcode && !opcode.Is(EFI_IFR_END_OP); };
    Opcode match = map.opens_scope() ? map.Next() : Opcode();
    while (is_entry(match) && is_entry(match.NextSibling())) {
      const Opcode result = match.NextSibling();
      if (CompareExpressionValues(Operate(match).ValueOr({}), input).ValueOr(1) == 0) {
        return Operate(result).ValueOr({});
      }
      match = result.NextSibling();
    }
    return ExpressionValue{};
  }

  Result<ExpressionValue> Get(const EFI_IFR_GET& fields) const {
    const Place place = TRY(FindPlace(fields, control_));
    uint64_t number = 0;
    TRY(GetVariableValue(place.variable, place.offset, AsWritableBytes(number).first(place.size)));
    if (fields.VarStoreType != EFI_IFR_TYPE_STRING) {
      return ExpressionValue{fields.VarStoreType, number};
    }
    return StringValue(control_.handle, static_cast<EFI_STRING_ID>(number));
  }

  Result<ExpressionValue> Set(const EFI_IFR_SET& fields) {
    const Place place = TRY(FindPlace(fields, control_));
    const ExpressionValue value = TRY(stack_.Pop());
    if (!value.IsUndefined()) {
      TRY(SetVariableValue(place.variable, place.offset, AsBytes(value.number).first(place.size)));
    }
    return value;
  }

  Result<ExpressionValue> Conditional() {
    const ExpressionValue if_false = TRY(stack_.Pop());
    const ExpressionValue if_true = TRY(stack_.Pop());
    return static_cast<uint8_t>(TRY(stack_.Pop()).number) != 0 ? if_true : if_false;
  }

  const ControlInfo& control_;
  ValueStack stack_;
};

}  // namespace

ExpressionValue EvaluateValueExpression(Opcode first, const ControlInfo& control) {
  return ValueEvaluator(control).Run(first);
}

EFI_STATUS SetQuestionValue(EFI_QUESTION_ID id, PageId page_id, const ExpressionValue& value) {
  const auto page = GetPageInfo(page_id);
  if (!page || !page->handle) return EFI_NOT_FOUND;
  const auto question = FindQuestion(id, page_id);
  if (!question) return EFI_SUCCESS;
  size_t width = GetQuestionWidth(question->opcode);
  if (!value.text) width = std::min(width, sizeof(value.number));
  return SetVariableValue(question->variable_index, GetQuestionOffset(*question),
                          ToStoredValue(value, width));
}

Bytes ToStoredValue(const ExpressionValue& value, size_t width) {
  Bytes stored = ToBytes(value.text ? AsBytes(*value.text) : AsBytes(value.number));
  stored.resize(width);
  return stored;
}

}  // namespace vorn::engine
