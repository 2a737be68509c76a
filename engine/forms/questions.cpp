#include "engine/forms/questions.h"

#include "engine/forms/tables.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/conditions.h"
#include "resources/strings/common.h"

namespace vorn::engine {
namespace {

std::shared_ptr<ControlInfo> FindOnPage(const PageInfo& page, EFI_QUESTION_ID id) {
  for (const auto& control : page.controls) {
    if (control->question_id == id && IsQuestion(control->opcode)) return control;
  }
  return nullptr;
}

}  // namespace

uint16_t GetQuestionOffset(const ControlInfo& control) {
  const VariableInfo* variable = GetVariableInfo(control.variable_index);
  if (variable && variable->flags.Has(VariableFlag::kNameValue)) return 0;
  return GetQuestionHeader(control.opcode).VarStoreInfo;
}

OptionList GetOptionList(const ControlInfo& control) {
  const EFI_IFR_QUESTION_HEADER header = GetQuestionHeader(control.opcode);
  OptionList list{.handle = control.handle,
                  .interactive = (header.Flags & EFI_IFR_FLAG_CALLBACK) != 0};
  if (list.interactive) list.question_id = header.QuestionId;
  if (Opcode(control.opcode).Is(EFI_IFR_CHECKBOX_OP)) {
    list.handle = EngineHiiHandle();
    list.options = {{strings::kDisabledOption, false}, {strings::kEnabledOption, true}};
  } else {
    list.options = CollectOneOfOptions(control);
  }
  return list;
}

std::vector<Option> CollectOneOfOptions(const ControlInfo& control) {
  std::vector<Option> options;
  Opcode suppress_if;
  Opcode after_suppress_if;
  for (const Opcode opcode : Opcode(control.opcode).Scope()) {
    if (opcode == after_suppress_if) suppress_if = {};
    if (opcode.Is(EFI_IFR_SUPPRESS_IF_OP) && !suppress_if) {
      suppress_if = opcode;
      after_suppress_if = opcode.NextSibling();
    } else if (opcode.Is(EFI_IFR_ONE_OF_OPTION_OP)) {
      const bool suppressed =
          suppress_if && EvaluateConditionAt(control, suppress_if.ifr(), opcode.ifr()) ==
                             ConditionCode::kSuppressed;
      if (!suppressed) options.push_back(ReadOption(opcode));
    }
  }
  return options;
}

size_t GetOptionValueSize(const ControlInfo& control) {
  const std::vector<Option> options = CollectOneOfOptions(control);
  return options.empty() ? 0 : options.front().size();
}

std::shared_ptr<ControlInfo> FindQuestion(EFI_QUESTION_ID id, PageId page_id) {
  const auto page = GetPageInfo(page_id);
  if (!page || !page->handle) return nullptr;
  if (auto question = FindOnPage(*page, id)) return question;
  for (const auto& other : Tables().pages) {
    if (other->handle != page->handle) continue;
    if (auto question = FindOnPage(*other, id)) return question;
  }
  return nullptr;
}

}  // namespace vorn::engine
