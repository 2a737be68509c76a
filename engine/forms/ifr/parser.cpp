#include "engine/forms/ifr/parser.h"

#include "engine/forms/ifr/accessors.h"
#include "engine/forms/ifr/form_links.h"
#include "engine/forms/ifr/form_set_header.h"
#include "engine/forms/ifr/question_info.h"
#include "engine/forms/ifr/var_stores.h"

namespace vorn::engine {
namespace {

constexpr size_t kMaxControlsPerPage = 65533;

// Nothing for an opcode that makes no control.
std::optional<ControlType> ControlTypeOf(Opcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_LOCKED_OP:
    case EFI_IFR_MODAL_TAG_OP: return ControlType::kNone;
    case EFI_IFR_REF_OP: return ControlType::kRef;
    case EFI_IFR_TEXT_OP: return ControlType::kText;
    case EFI_IFR_DATE_OP: return ControlType::kDate;
    case EFI_IFR_TIME_OP: return ControlType::kTime;
    case EFI_IFR_ONE_OF_OP: return ControlType::kOneOf;
    case EFI_IFR_SUBTITLE_OP: return ControlType::kSubtitle;
    case EFI_IFR_INCONSISTENT_IF_OP: return ControlType::kInconsistentIf;
    case EFI_IFR_CHECKBOX_OP: return GetCheckboxControlType(opcode);
    case EFI_IFR_NUMERIC_OP: return ControlType::kNumeric;
    case EFI_IFR_PASSWORD_OP: return ControlType::kPassword;
    case EFI_IFR_ORDERED_LIST_OP: return ControlType::kOrderedList;
    case EFI_IFR_STRING_OP: return ControlType::kString;
    case EFI_IFR_NO_SUBMIT_IF_OP: return ControlType::kNoSubmitIf;
    case EFI_IFR_ACTION_OP: return ControlType::kAction;
    case EFI_IFR_RESET_BUTTON_OP: return ControlType::kResetButton;
    case EFI_IFR_RULE_OP: return ControlType::kRule;
    default: return std::nullopt;
  }
}

void ReadFormMapTitle(Opcode form_map, PageInfo& page) {
  ByteReader methods = form_map.After<EFI_IFR_FORM_MAP>();
  page.title_id = methods.Peek<EFI_IFR_FORM_MAP_METHOD>().ValueOr({}).MethodTitle;
  while (const auto method = methods.Read<EFI_IFR_FORM_MAP_METHOD>()) {
    if (method->MethodIdentifier != EFI_HII_STANDARD_FORM_GUID) continue;
    page.title_id = method->MethodTitle;
    page.flags.Set(PageFlag::kStandardFormMap);
    return;
  }
}

class FormSetParser {
 public:
  FormSetParser(const FormSetSource& source, std::vector<VariableInfo>& variables, ParserHost& host)
      : source_(source),
        form_set_(FirstOpcode(*source.package)),
        host_(host),
        var_stores_(source.handle, form_set_.As<EFI_IFR_FORM_SET>().Guid, variables, host) {}

  Result<PageList> Parse() {
    if (form_set_.opens_scope()) scope_stack_.push_back(form_set_);
    for (Opcode opcode = form_set_.Next(); opcode && !scope_stack_.empty();)
      opcode = TRY(Take(opcode));
    LinkForms(pages_, form_set_.As<EFI_IFR_FORM_SET>().Guid);
    return std::move(pages_);
  }

 private:
  // Gives the opcode to go on with.
  Result<Opcode> Take(Opcode opcode) {
    if (opcode.Is(EFI_IFR_FORM_OP, EFI_IFR_FORM_MAP_OP)) {
      TRY(BeginPage(opcode));
      return BuildFormControls(opcode);
    }
    TakeScopeOrVarStore(opcode);
    return opcode.Next();
  }

  // The controls of the form, up to the END that closes it. Gives the opcode after that END.
  Opcode BuildFormControls(Opcode form) {
    if (!form.opens_scope()) return form.Next();
    OpenScope(form);
    Opcode opcode = form.Next();
    while (opcode && form_.opcode) opcode = TakeInForm(opcode);
    return opcode;
  }

  Opcode TakeInForm(Opcode opcode) {
    const auto type = ControlTypeOf(opcode);
    if (!type) {
      TakeScopeOrVarStore(opcode);
      return opcode.Next();
    }
    AddControl(opcode, *type);
    // What a subtitle's scope holds are the statements under that subtitle.
    if (*type != ControlType::kSubtitle) return SkipScope(opcode);
    if (opcode.opens_scope()) OpenScope(opcode);
    return opcode.Next();
  }

  // What any level of the form set can hold.
  void TakeScopeOrVarStore(Opcode opcode) {
    if (opcode.Is(EFI_IFR_END_OP)) {
      CloseScope();
    } else if (opcode.Is(EFI_IFR_VARSTORE_OP, EFI_IFR_VARSTORE_NAME_VALUE_OP,
                         EFI_IFR_VARSTORE_EFI_OP)) {
      var_stores_.AddVarStore(opcode);
    }
    if (opcode.opens_scope()) OpenScope(opcode);
  }

  void OpenScope(Opcode opcode) {
    scope_stack_.push_back(opcode);
    if (!condition_ && IsCondition(opcode)) condition_ = opcode;
  }

  void CloseScope() {
    if (scope_stack_.back() == condition_) condition_ = {};
    if (scope_stack_.back() == form_.opcode) {
      if (page().controls.size() > kMaxControlsPerPage) host_.LimitReached(TableLimit::kControls);
      form_ = {};
    }
    scope_stack_.pop_back();
  }

  Opcode SkipScope(Opcode opcode) {
    for ([[maybe_unused]] const Opcode inner : opcode.Scope()) ++form_.skipped_opcode_count;
    return opcode.NextSibling();
  }

  EFI_STATUS BeginPage(Opcode form) {
    const EFI_FORM_ID form_id = form.As<EFI_IFR_FORM>().FormId;
    const PageId page_id = TRY(host_.TakePageId(form_id));
    pages_.push_back(std::make_shared<PageInfo>(PageInfo{
        .handle = source_.handle,
        .form_id = form_id,
        .title_id = GetTitleToken(form),
        .page_id = page_id,
    }));
    if (form.Is(EFI_IFR_FORM_MAP_OP)) ReadFormMapTitle(form, page());
    if (form.opens_scope()) form_ = {.opcode = form, .form_set_condition = condition_};
    return EFI_SUCCESS;
  }

  void AddControl(Opcode opcode, ControlType type) {
    if (IsCheck(opcode)) {
      const Opcode condition = form_.form_set_condition ? form_.form_set_condition : opcode;
      AppendControlRecord(type).condition = condition.ifr();
      return;
    }
    ControlInfo& control = AppendControlRecord(type);
    control.opcode = opcode.ifr();
    control.condition = condition_.ifr();
    if (opcode.Is(EFI_IFR_LOCKED_OP)) {
      form_.locked = true;
    } else if (opcode.Is(EFI_IFR_MODAL_TAG_OP)) {
      page().flags.Set(PageFlag::kModal);
    } else if (opcode.Is(EFI_IFR_RULE_OP)) {
      control.question_id = opcode.As<EFI_IFR_RULE>().RuleId;
      control.condition = opcode.Next().ifr();
    } else {
      ReadStatement(control);
    }
  }

  void ReadStatement(ControlInfo& control) {
    const Opcode opcode = control.opcode;
    const auto statement = opcode.As<EFI_IFR_TEXT>().Statement;
    control.prompt_id = statement.Prompt;
    control.help_id = statement.Help;
    if (control.type == ControlType::kResetButton) {
      control.question_id = opcode.As<EFI_IFR_RESET_BUTTON>().DefaultId;
    }
    if (control.type == ControlType::kSubtitle) return;

    ReadQuestionInfo(control, page(), host_);
    if (IsQuestion(opcode)) control.variable_index = var_stores_.FindVarStoreVariable(control);
    // Each kind of check that a question has asks for a pass that adds those of both kinds.
    for (const auto kind : {EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP}) {
      if (opcode.FindInScope(kind)) AddChecksOf(opcode);
    }
  }

  void AddChecksOf(Opcode question) {
    for (const Opcode inner : question.Scope()) {
      if (IsCheck(inner)) AppendControlRecord(*ControlTypeOf(inner)).condition = inner.ifr();
    }
  }

  ControlInfo& AppendControlRecord(ControlType type) {
    auto& controls = page().controls;
    auto control = std::make_shared<ControlInfo>(ControlInfo{
        .handle = source_.handle,
        .type = type,
        .flags = ControlFlag::kVisible,
        .page_id = page().page_id,
        .key = static_cast<uint16_t>(controls.size()),
        .skipped_opcode_count = form_.skipped_opcode_count,
        .package = source_.package,
    });
    control->flags.Set(ControlFlag::kReadOnly, form_.locked);
    return *controls.emplace_back(std::move(control));
  }

  PageInfo& page() { return *pages_.back(); }

  struct OpenForm {
    Opcode opcode;
    Opcode form_set_condition;
    bool locked = false;
    uint16_t skipped_opcode_count = 0;
  };

  const FormSetSource& source_;
  const Opcode form_set_;
  ParserHost& host_;
  VarStores var_stores_;
  PageList pages_;
  std::vector<Opcode> scope_stack_;  // The opcodes whose END is still to come.
  Opcode condition_;                 // The outermost condition among them.
  OpenForm form_;
};

}  // namespace

Result<PageList> ParseForms(const FormSetSource& source, std::vector<VariableInfo>& variables,
                            ParserHost& host) {
  return FormSetParser(source, variables, host).Parse();
}

VariableIndex AppendVariableRecord(std::vector<VariableInfo>& variables, VariableInfo variable,
                                   ParserHost& host) {
  constexpr size_t kMaxVariables = 300;
  // The values of questions without a varstore are no variables to the form's author.
  const bool counts = !IsPrivateValue(variable);
  variables.push_back(std::move(variable));
  if (counts && variables.size() >= kMaxVariables) {
    size_t count = 0;
    for (auto it = variables.begin(); it != variables.end() && count < kMaxVariables; ++it) {
      count += !IsPrivateValue(*it);
    }
    if (count >= kMaxVariables) host.LimitReached(TableLimit::kVariables);
  }
  return static_cast<VariableIndex>(variables.size() - 1);
}

}  // namespace vorn::engine
