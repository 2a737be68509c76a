#include "engine/variables/conditions.h"

#include <algorithm>

#include "engine/core/flow_state.h"
#include "engine/core/notice_box.h"
#include "engine/forms/expression.h"
#include "engine/forms/ifr/accessors.h"
#include "engine/forms/tables.h"
#include "engine/forms/value_expression.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/control_values.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/console.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "resources/strings/prompts.h"

namespace vorn::engine {
namespace {

// What a control's access value means for someone who gave the user password.
enum class Access : uint8_t { kUnrestricted, kUserMayChange, kUserMayView, kAdministratorOnly };

ConditionCode CodeOf(Opcode condition) {
  switch (condition.code()) {
    case EFI_IFR_SUPPRESS_IF_OP:
    case EFI_IFR_DISABLE_IF_OP: return ConditionCode::kSuppressed;
    case EFI_IFR_GRAY_OUT_IF_OP: return ConditionCode::kGrayedOut;
    case EFI_IFR_INCONSISTENT_IF_OP: return ConditionCode::kInconsistent;
    case EFI_IFR_NO_SUBMIT_IF_OP: return ConditionCode::kNoSubmit;
    default: return ConditionCode::kNone;
  }
}

// An expression that cannot be evaluated is false.
ConditionCode Evaluate(const ControlInfo& control, Opcode condition) {
  const auto evaluation = EvaluateExpression(control, condition);
  return evaluation && evaluation->value.IsTrue() ? CodeOf(condition) : ConditionCode::kNone;
}

// The opcodes from `first` on whose scopes are still open at `target`, outermost first.
std::vector<Opcode> ScopesAround(Opcode first, Opcode target) {
  std::vector<Opcode> open;
  for (Opcode opcode = first; opcode && opcode.IsBefore(target); opcode = opcode.Next()) {
    if (opcode.opens_scope()) open.push_back(opcode);
    if (opcode.Is(EFI_IFR_END_OP) && !open.empty()) open.pop_back();
  }
  return open;
}

// On the page of a form map, a question's value can be made from the others'.
void RunValueExpressions(const ControlInfo& control) {
  for (const Opcode opcode : Opcode(control.opcode).Scope()) {
    const Opcode next = opcode.Next();
    if (opcode.Is(EFI_IFR_READ_OP)) {
      const ExpressionValue value = EvaluateValueExpression(next, control);
      if (value.type == EFI_IFR_TYPE_UNDEFINED) continue;
      // A value that does not fit its question leaves the question as it was.
      IgnoreError(SetQuestionValue(control.question_id, control.page_id, value));
    } else if (opcode.Is(EFI_IFR_WRITE_OP)) {
      EvaluateValueExpression(next, control);
    } else if (opcode.Is(EFI_IFR_DEFAULT_OP) && next.Is(EFI_IFR_VALUE_OP)) {
      EvaluateValueExpression(next.Next(), control);
    }
  }
}

ConditionCode CodeForAccess(Access access) {
  if (Flow().access_level() != AccessLevel::kUser) return ConditionCode::kNone;
  if (access == Access::kUserMayView) return ConditionCode::kGrayedOut;
  return access == Access::kAdministratorOnly ? ConditionCode::kSuppressed : ConditionCode::kNone;
}

// The check of a question that the user cannot see must not hold up the save, nor an
// inconsistency of one that the user cannot change.
bool IsOutOfReach(const ControlInfo& check_control, Opcode check) {
  const auto question = FindCheckedQuestion(check_control.page_id, check);
  if (!question) return false;
  const ConditionCode question_code = EvaluateControlCondition(*question);
  if (question_code == ConditionCode::kSuppressed) return true;
  return check.Is(EFI_IFR_INCONSISTENT_IF_OP) && question_code == ConditionCode::kGrayedOut;
}

bool ShowFirstFailedCheck(const PageInfo& page, ControlType type, EFI_STRING_ID title) {
  // The box runs the main loop, in which the page can lose its controls.
  for (const auto& control : std::vector(page.controls)) {
    if (control->type != type) continue;
    const Opcode check = control->condition;
    if (!IsCheck(check) || EvaluateControlCondition(*control) != CodeOf(check)) continue;
    if (IsOutOfReach(*control, check)) continue;
    const EFI_STRING_ID error = check.As<EFI_IFR_INCONSISTENT_IF>().Error;
    if (ShowNoticeBox(OwnText(title), HiiText(control->handle, error))) return true;
  }
  return false;
}

}  // namespace

ConditionCode EvaluateControlCondition(const ControlInfo& control) {
  if (control.flags.Has(ControlFlag::kMapped)) RunValueExpressions(control);
  const auto access = static_cast<Access>(control.access);
  if (access != Access::kUnrestricted) return CodeForAccess(access);
  return EvaluateConditionAt(control, control.condition, control.opcode);
}

ConditionCode EvaluateConditionAt(const ControlInfo& control, ByteSpan condition, ByteSpan opcode) {
  const Opcode first = condition;
  if (CodeOf(first) == ConditionCode::kNone) return ConditionCode::kNone;
  const ConditionCode first_code = Evaluate(control, first);
  const bool decides =
      first_code != ConditionCode::kNone && first_code != ConditionCode::kGrayedOut;
  if (decides || opcode.empty()) return first_code;

  ConditionCode code = ConditionCode::kNone;
  for (const Opcode scope : ScopesAround(first, opcode)) {
    if (!IsCondition(scope)) continue;
    const ConditionCode own = scope == first ? first_code : Evaluate(control, scope);
    if (own == ConditionCode::kSuppressed) return own;
    if (own == ConditionCode::kGrayedOut) code = own;
  }
  return code;
}

Result<Bytes> EvaluateDefaultExpression(const ControlInfo& control) {
  const Opcode first_default = Opcode(control.opcode).FindInScope(EFI_IFR_DEFAULT_OP);
  if (!first_default) return EFI_NOT_FOUND;
  const Evaluation evaluation = TRY(EvaluateExpression(control, first_default.Next()));
  if (evaluation.value.IsUndefined()) return EFI_NOT_FOUND;
  const size_t width = control.type == ControlType::kMarkedCheckbox
                           ? GetQuestionWidth(control.opcode)
                           : GetControlValueWidth(control);
  return ToStoredValue(evaluation.value, width);
}

bool CheckInconsistentIf(const PageInfo& page) {
  return ShowFirstFailedCheck(page, ControlType::kInconsistentIf,
                              strings::kInconsistencyErrorTitle);
}

bool CheckNoSubmitIf() {
  return std::ranges::any_of(LivePages(), [](const auto& page) {
    return ShowFirstFailedCheck(*page, ControlType::kNoSubmitIf, strings::kSubmitErrorTitle);
  });
}

EFI_STATUS ShowUnrecoverableError(const std::u16string& text) {
  constexpr uint64_t kSeconds = 20;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (const auto* post = uefi::Locate<PostFlowProtocol>()) {
    EFI_EVENT timer = nullptr;
    status = post->DisplayPostTimedMessage(u" Unrecoverable Error", text.c_str(), kSeconds, &timer);
  }
  // The console is the last place left to say it.
  const auto console = uefi::TextOutput::Console();
  if (IsError(status) && console) console.Write(text.c_str());
  return status;
}

}  // namespace vorn::engine
