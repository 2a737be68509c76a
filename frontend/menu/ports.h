// What the menu trees and the dialogs need of the screens above them.
#pragma once

#include "platform/base/port.h"
#include "platform/protocols/setup_data.h"
#include "platform/protocols/vendor_key_code.h"

namespace vorn::engine {
struct ControlInfo;
}

namespace vorn::frontend {

class MenuNode;

class HotKeyPort {
 public:
  virtual ~HotKeyPort() = default;

  virtual void DispatchSetupHotKey(const KeyRecord& /*key*/) {}
};

// What the control rows set going.
class PagesPort {
 public:
  virtual ~PagesPort() = default;

  virtual void ShowSetupPage(PageId /*page*/) {}
  // The entry of the table of exit actions.
  virtual void RunExitAction(uint16_t /*id*/) {}
  virtual void RefreshMainTrees() {}
  // Boots the boot-now entry, unless changes wait for a reset, and shows the pages again if it
  // returns.
  virtual void BootEntry(size_t /*index*/) {}
  // Starts the file that a link stands for. True when that was all: its page is not opened.
  virtual bool LaunchFile(const ConditionVariableRecord& /*record*/) { return false; }
  // An option was deleted, or a driver gave new forms: the lists' rows are to be made anew.
  virtual void ListsChanged() {}
  // The page of the current tree whose rows are on the screen; null when that tree has no pages.
  virtual MenuNode* CurrentPage() { return nullptr; }
};

// The window in which another driver shows its screen. A pop-up tree covers it while it is shown.
class ConsoleWindowPort {
 public:
  virtual ~ConsoleWindowPort() = default;

  virtual void TreeShown(const MenuNode& /*root*/) {}
};

// What a password row opens.
class PasswordPort {
 public:
  virtual ~PasswordPort() = default;

  virtual void EditPassword(const engine::ControlInfo& /*control*/) {}
};

}  // namespace vorn::frontend
