#include "frontend/menu/control_events.h"

#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/menu/control_rows.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "platform/base/calendar.h"
#include "toolkit/core/application.h"
#include "toolkit/core/shared_state.h"

namespace vorn::frontend {
namespace {

using toolkit::EventCode;

// A key climbs from page to page until one takes it. The root takes whatever is left.
bool HandleUnusedKey(MenuItemDescriptor& descriptor, KeyAction action) {
  const KeyRecord key = toolkit::App().GetCurrentKey();
  const bool at_root = !descriptor.node()->parent();
  if (key.scan_code == SCAN_F12) {  // Screenshots work everywhere.
    Port<HotKeyPort>().DispatchSetupHotKey(key);
    return true;
  }
  if (descriptor.OnUnusedKey(action, key)) return true;
  if (!at_root) return false;

  if (action == KeyAction::kEscape) {
    DismissDialog();
  } else if (!IsModalRunning()) {
    Port<HotKeyPort>().DispatchSetupHotKey(key);
  }
  return true;
}

void RememberFocus(MenuNode& tree, const toolkit::ControlOwner* focused) {
  if (const MenuNode* node = tree.FindNodeByDescriptor(focused))
    Menus().focus_descriptor = &node->descriptor();
}

// A click on a row's prompt puts the focus on what edits the row, the widget after the prompt.
void FocusBesideLabel(MenuItemDescriptor& descriptor) {
  MenuNode* node = descriptor.node();
  if (!descriptor.AsEngineItem() || !node || !node->view() || !IsCurrent(&node->root())) return;
  const MenuNode* row = node->parent();
  if (!row || row->id() != kControlRow) return;
  if (toolkit::CView* next = toolkit::CView::NextFocusable(node->view()->GetNextSibling()))
    toolkit::App().SetFocus(next);
}

}  // namespace

bool AdoptCachedLanguage() {
  const Bytes code = engine::GetCachedVariable(VariableIndex::kLanguage);
  std::string_view text(reinterpret_cast<const char*>(code.data()), code.size());
  text = text.substr(0, text.find('\0'));
  if (text.empty() || text == engine::CurrentLanguageCode()) return false;
  engine::SetCurrentLanguageCode(text);
  toolkit::Shared().page_switch_request = true;
  return true;
}

void LimitEditedTime(EFI_TIME& time) {
  time.Year = std::clamp(time.Year, kFirstClockYear, kLastClockYear);
  time.Month = std::clamp<uint8_t>(time.Month, 1, kLastMonth);
  time.Day = std::clamp<uint8_t>(time.Day, 1, DaysInMonth(time.Year, time.Month));
  if (time.Hour > kLastHour) time.Hour = 0;
  if (time.Minute > kLastMinute) time.Minute = 0;
  if (time.Second > kLastMinute) time.Second = 0;
}

void HandleControlEvent(MenuItemDescriptor& descriptor, toolkit::ControlEvent& event) {
  if (auto* key = event.As<toolkit::UnusedKey>()) {
    key->handled = HandleUnusedKey(descriptor, static_cast<KeyAction>(event.code));
    return;
  }
  if (auto* const* focused = event.As<toolkit::ControlOwner*>()) {
    RememberFocus(descriptor.node()->root(), *focused);
    return;
  }
  if (event.code == EventCode::kTick) {
    if (event.HasValue()) Menus().popup_closed = NumberOf(event) == toolkit::kPopupClosed;
    if (!IsShown(&descriptor.node()->root())) return;  // What lies behind a dialog rests.
  }
  if (event.code == EventCode::kLabelClicked) FocusBesideLabel(descriptor);
  descriptor.OnEvent(event);
}

}  // namespace vorn::frontend
