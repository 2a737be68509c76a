// The board with setup entered as a user enters it: DEL at the logo.
#pragma once

#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "tests/firmware/firmware_test.h"
#include "tests/system/support/board_system.h"
#include "toolkit/core/application.h"

namespace vorn::test {

class SetupOnBoard : public FirmwareTest {
 protected:
  // Until setup's window is in front and has the focus.
  void EnterSetup(const std::set<std::string>& without = {}) {
    BootBoard(without);
    firmware.keyboard().Press(ScanKey(SCAN_DELETE));
    ASSERT_TRUE(firmware.processor().RunUntil([] {
      return frontend::IsShown(frontend::AdvancedModeTree()) && toolkit::App().GetFocusedView();
    }));
    Settle();
  }

  void Settle() { firmware.processor().RunFor(std::chrono::milliseconds(300)); }

  void Press(const KeyRecord& key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      firmware.keyboard().Press(key);
      Settle();
    }
  }
};

}  // namespace vorn::test
