#include "frontend/menu/menu_item.h"

#include "engine/strings/hii_strings.h"
#include "frontend/menu/menu_node.h"
#include "frontend/menu/tooltips.h"

namespace vorn::frontend {
namespace {

using toolkit::EventCode;

// Runs a copy, because a handler may replace itself.
template <typename... Parameters, typename... Arguments>
void Call(std::function<void(Parameters...)> handler, Arguments&&... arguments) {
  if (handler) handler(std::forward<Arguments>(arguments)...);
}

}  // namespace

toolkit::Value FrontEndItem::GetDescriptorValue() {
  if (read_value) return read_value();
  if (toolkit::HasValue(value) || string_id == 0) return value;
  return engine::OwnText(string_id);
}

bool FrontEndItem::IsFocusable() const {
  using enum toolkit::FactoryType;
  if (!takes_focus || !node()) return false;
  switch (node()->factory_type()) {
    case kButton:
    case kSwitch:
    case kOptionList:
    case kTextInput:
    case kDropDown:
    case kClickableOptionItem:
    case kCalendar:
    case kImageButton:
    case kValueButton:
    case kTreeNode: return true;
    default: return false;
  }
}

void FrontEndItem::OnEvent(toolkit::ControlEvent& event) {
  switch (event.code) {
    case EventCode::kCommitted: return Call(on_commit, event);
    case EventCode::kCancelled: return Call(on_cancel);
    case EventCode::kEditing: return Call(on_editing);
    case EventCode::kFocusGained: return Call(on_focus, true);
    case EventCode::kFocusLost: return Call(on_focus, false);
    case EventCode::kRowFocus: return Call(on_focus, !event.HasValue());
    case EventCode::kTick:
      if (!event.HasValue()) Call(on_tick);
      return;
    case EventCode::kPointerEntered:
      if (tooltip != 0) ShowTooltipAtCursor(engine::OwnText(tooltip));
      return Call(on_pointer, true);
    case EventCode::kPointerLeft:
      if (tooltip != 0) HideTooltip();
      return Call(on_pointer, false);
    default: return;
  }
}

bool FrontEndItem::OnUnusedKey(KeyAction action, const KeyRecord& key) {
  if (action == KeyAction::kEscape) {
    const bool wanted = static_cast<bool>(on_cancel);
    Call(on_cancel);
    return wanted;
  }
  const bool wanted = static_cast<bool>(on_key);
  Call(on_key, key);
  return wanted;
}

uint64_t NumberOf(const toolkit::ControlEvent& event) {
  const auto* number = event.As<uint64_t>();
  return number ? *number : 0;
}

std::u16string_view TextOf(const toolkit::ControlEvent& event) {
  const auto* text = event.As<std::u16string_view>();
  return text ? *text : u"";
}

}  // namespace vorn::frontend
