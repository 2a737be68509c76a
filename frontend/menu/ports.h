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

  virtual void DispatchSetupHotKey(const KeyRecord& key) = 0;
};

// What the control rows set going.
class PagesPort {
 public:
  virtual ~PagesPort() = default;

  virtual void ShowSetupPage(PageId page) = 0;
  // The entry of the table of exit actions.
  virtual void RunExitAction(uint16_t id) = 0;
  virtual void RefreshMainTrees() = 0;
  // Boots the boot-now entry, unless changes wait for a reset, and shows the pages again if it
  // returns.
  virtual void BootEntry(size_t index) = 0;
  // Starts the file that a link stands for. True when that was all: its page is not opened.
  virtual bool LaunchFile(const ConditionVariableRecord& record) = 0;
  // An option was deleted, or a driver gave new forms: the lists' rows are to be made anew.
  virtual void ListsChanged() = 0;
  // The page of the current tree whose rows are on the screen; null when that tree has no pages.
  virtual MenuNode* CurrentPage() = 0;
};

// The window in which another driver shows its screen. A pop-up tree covers it while it is shown.
class ConsoleWindowPort {
 public:
  virtual ~ConsoleWindowPort() = default;

  virtual void TreeShown(const MenuNode& root) = 0;
};

// What a password row opens.
class PasswordPort {
 public:
  virtual ~PasswordPort() = default;

  virtual void EditPassword(const engine::ControlInfo& control) = 0;
};

}  // namespace vorn::frontend
