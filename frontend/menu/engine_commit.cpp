#include "frontend/menu/engine_commit.h"

#include "engine/forms/ifr/accessors.h"
#include "engine/forms/questions.h"
#include "engine/variables/callbacks.h"
#include "engine/variables/control_values.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_events.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/refresh.h"
#include "frontend/menu/special_controls.h"
#include "post/boot/option_deletion.h"

namespace vorn::frontend {
namespace {

using enum ControlType;

Bytes NumberBytes(uint64_t number, size_t width) {
  Bytes bytes(width);
  for (size_t i = 0; i < width && i < sizeof(number); ++i)
    bytes[i] = static_cast<uint8_t>(number >> (8 * i));
  return bytes;
}

// UCS-2 with its zero, cut to the question's bytes so that nothing is written past them.
Bytes TextBytes(std::u16string_view text, size_t width) {
  Bytes bytes(width);
  const size_t fits = std::min(text.size(), width / 2);
  for (size_t i = 0; i < fits; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(text[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  return bytes;
}

std::optional<Bytes> CommittedBytes(const engine::ControlInfo& control,
                                    const toolkit::ControlEvent& event) {
  const size_t width = engine::GetControlStorageWidth(control);
  switch (control.type) {
    case kOneOf: {
      const std::vector<engine::Option> options = engine::GetOptionList(control).options;
      const uint64_t index = NumberOf(event);
      if (index >= options.size()) return std::nullopt;
      return NumberBytes(options[index].value, width);
    }
    case kCheckbox:
    case kMarkedCheckbox:
    case kNumeric: return NumberBytes(NumberOf(event), width);
    case kString: return TextBytes(TextOf(event), width);
    default: return std::nullopt;
  }
}

bool IsInteractive(const engine::ControlInfo& control) {
  return control.flags.Has(ControlFlag::kInteractive);
}

// The widget shows what the cache holds again, which after a refusal is the old value.
void ShowStoredValue(EngineItem& item) {
  if (MenuNode* node = item.node()) {
    node->RaiseRefresh(Refresh::kData);
    ApplyTreeChanges(node);
  }
}

// The first option deletes nothing. True when an option was deleted.
bool DeleteChosenOption(const engine::ControlInfo& control, uint64_t index) {
  const std::vector<engine::Option> options = engine::GetOptionList(control).options;
  if (index == 0 || index >= options.size()) return false;
  const auto number = static_cast<uint16_t>(options[index].value);
  if (control.variable_index == VariableIndex::kDeleteDriverOption) {
    post::DeleteDriverOption(number);
  } else {
    // An option that cannot be deleted stays in the list that is shown again.
    IgnoreError(post::DeleteBootOption(number));
  }
  return true;
}

void CommitValue(EngineItem& item, const toolkit::ControlEvent& event) {
  const ControlPtr control = item.control();
  const std::optional<Bytes> bytes = CommittedBytes(*control, event);
  if (!bytes) return ShowStoredValue(item);

  engine::SavePreviousValue(control.get());
  if (IsError(engine::SetVariableValue(control->variable_index, engine::GetQuestionOffset(*control),
                                       *bytes)))
    return ShowStoredValue(item);
  if (IsInteractive(*control) &&
      IsError(engine::CallControlCallback(*control, engine::EngineAction::kChange)))
    return ShowStoredValue(item);

  if (control->flags.Has(ControlFlag::kResetRequired))
    engine::Variables().defaults_loaded_flag = true;
  if (IsDeleteQuestion(*control) && DeleteChosenOption(*control, NumberOf(event))) {
    Port<PagesPort>().ListsChanged();
    return;
  }
  // A page that names another language is shown in it, with every other page.
  if (control->variable_index == VariableIndex::kLanguage) AdoptCachedLanguage();
  // Other rows may depend on this value through their conditions.
  RefreshCurrentTree();
  ShowStoredValue(item);
}

void FollowLink(const engine::ControlInfo& control) {
  if (RunControlSpecialAction(control) || control.destination_page_id == kNoPage) return;
  engine::SavePreviousValue(nullptr);
  if (IsInteractive(control)) {
    const EFI_STATUS status = engine::CallControlCallback(control, engine::EngineAction::kChange);
    if (IsError(status) && status != EFI_UNSUPPORTED) {
      Port<PagesPort>().ShowSetupPage(control.page_id);
      return;
    }
  }
  Port<PagesPort>().ShowSetupPage(control.destination_page_id);
}

void RunAction(const engine::ControlInfo& control) {
  // A driver that refuses the action's configuration still hears of the action below.
  IgnoreError(engine::RouteActionConfig(control));
  if (!IsInteractive(control)) return;
  engine::SavePreviousValue(nullptr);
  // The tree is refreshed below, and shows whatever the driver made of it.
  IgnoreError(engine::CallControlCallback(control, engine::EngineAction::kChange));
  RefreshCurrentTree();
}

}  // namespace

bool IsEditableControl(const engine::ControlInfo& control) {
  if (control.flags.Has(ControlFlag::kReadOnly)) return false;
  switch (control.type) {
    case kOneOf:
    case kCheckbox:
    case kMarkedCheckbox:
    case kNumeric:
    case kString: return true;
    default: return false;
  }
}

bool IsActivatedByPrompt(const engine::ControlInfo& control) {
  if (control.flags.Has(ControlFlag::kReadOnly)) return false;
  return control.type == kPassword || control.type == kRef || control.type == kAction;
}

void CommitControlEvent(EngineItem& item, const toolkit::ControlEvent& event) {
  const ControlPtr control = item.control();
  if (!control->handle) return;
  switch (item.role()) {
    case EngineItem::Role::kValue: return CommitValue(item, event);
    case EngineItem::Role::kPrompt:
      if (control->type == kRef) return FollowLink(*control);
      if (control->type == kAction) return RunAction(*control);
      if (control->type == kPassword) return Port<PasswordPort>().EditPassword(*control);
      return;
    default: return;
  }
}

}  // namespace vorn::frontend
