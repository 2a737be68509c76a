#include "frontend/menu/control_events.h"

#include "frontend/menu/menu_tree.h"
#include "frontend/menu/ports.h"
#include "toolkit/core/application.h"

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

}  // namespace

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
  descriptor.OnEvent(event);
}

}  // namespace vorn::frontend
