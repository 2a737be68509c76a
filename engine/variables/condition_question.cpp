#include "engine/variables/condition_question.h"

#include "engine/forms/questions.h"
#include "engine/forms/tables.h"

namespace vorn::engine {
namespace {

bool HidesOrGrays(Opcode opcode) {
  return opcode.Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP);
}

bool IsComparison(Opcode opcode) {
  return opcode.Is(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_EQ_ID_VAL_LIST_OP);
}

VariableIndex ComparedVariable(Opcode condition, PageId page) {
  if (!HidesOrGrays(condition)) return VariableIndex::kSetup;
  Opcode comparison = condition.Next();
  if (comparison.Is(EFI_IFR_NOT_OP)) comparison = comparison.Next();
  if (!IsComparison(comparison)) return VariableIndex::kSetup;
  const auto question = FindQuestion(comparison.As<EFI_IFR_EQ_ID_VAL>().QuestionId, page);
  return question ? question->variable_index : VariableIndex::kSetup;
}

Opcode FirstComparison(Opcode condition) {
  for (const Opcode opcode : condition.Scope()) {
    if (IsComparison(opcode)) return opcode;
  }
  return {};
}

uint16_t ComparedValue(Opcode opcode) {
  if (opcode.Is(EFI_IFR_EQ_ID_VAL_OP)) return opcode.As<EFI_IFR_EQ_ID_VAL>().Value;
  if (!opcode.Is(EFI_IFR_EQ_ID_VAL_LIST_OP)) return kNoCompareValue;
  return opcode.After<EFI_IFR_EQ_ID_VAL_LIST>().Read<uint16_t>().ValueOr(kNoCompareValue);
}

const ConditionVariableRecord* FindRecord(const VariableInfo& variable) {
  for (const ConditionVariableRecord& record : TheSetupData().condition_variables) {
    if (variable.guid == record.guid) return &record;
  }
  return nullptr;
}

}  // namespace

VariableIndex GetConditionVariableIndex(const ControlInfo& control) {
  return ComparedVariable(control.condition, control.page_id);
}

std::optional<ConditionQuestion> FindConditionQuestion(const ControlInfo& control) {
  const Opcode own = control.opcode;
  Opcode condition = control.condition;
  while (own && condition && condition.IsBefore(own)) {
    const Opcode comparison = HidesOrGrays(condition) ? FirstComparison(condition) : condition;
    const VariableIndex index = ComparedVariable(condition, control.page_id);
    const VariableInfo* variable = GetVariableInfo(index);
    if (!comparison || !variable) break;
    if (const ConditionVariableRecord* record = FindRecord(*variable)) {
      return ConditionQuestion{comparison.ifr(), index, record, ComparedValue(comparison)};
    }
    const size_t length = GetConditionExpressionLength(condition);
    if (length == 0) break;
    condition = ByteReader(condition.ifr()).From(length).ValueOr({});
  }
  return std::nullopt;
}

uint16_t GetConditionCompareValue(const ControlInfo& control) {
  const auto question = FindConditionQuestion(control);
  return question ? question->compare_value : kNoCompareValue;
}

}  // namespace vorn::engine
