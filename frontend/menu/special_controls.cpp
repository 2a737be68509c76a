#include "frontend/menu/special_controls.h"

#include "engine/variables/condition_question.h"
#include "frontend/menu/ports.h"

namespace vorn::frontend {
namespace {

// The value compared with in the condition of a question that stands for a whole list.
constexpr uint16_t kEveryEntry = 0xFFFF;

}  // namespace

bool IsListControl(const engine::ControlInfo& control) {
  return engine::GetConditionCompareValue(control) == kEveryEntry;
}

bool RunControlSpecialAction(const engine::ControlInfo& control) {
  const std::optional<engine::ConditionQuestion> special = engine::FindConditionQuestion(control);
  if (!special || special->compare_value == kEveryEntry) return false;
  switch (special->record->kind) {
    case SpecialKind::kExitAction:
      Port<PagesPort>().RunExitAction(special->compare_value);
      return true;
    default: return false;
  }
}

}  // namespace vorn::frontend
