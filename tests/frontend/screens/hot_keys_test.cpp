// The function keys of the advanced-mode window: each opens its box there, none with a modifier
// held, and none while a box is up.
#include <gmock/gmock.h>

#include "engine/variables/variable_cache.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"

namespace vorn::test {
namespace {

class HotKeys : public SetupOnBoard {
 protected:
  static bool WindowShown() { return frontend::IsShown(frontend::AdvancedModeTree()); }
};

TEST_F(HotKeys, EachKeyOpensItsBoxOnTheWindowAndNoneWithAModifier) {
  EnterSetup();
  struct Case {
    const char* name;
    KeyRecord key;
    bool opens;
  };
  const Case cases[] = {
      {"f1_help", ScanKey(SCAN_F1), true},
      {"f2_previous", ScanKey(SCAN_F2), true},
      {"f5_defaults", ScanKey(SCAN_F5), true},
      {"f10_save", ScanKey(SCAN_F10), true},
      {"shift_f5", ScanKey(SCAN_F5, EFI_LEFT_SHIFT_PRESSED), false},
      {"ctrl_f2", ScanKey(SCAN_F2, EFI_RIGHT_CONTROL_PRESSED), false},
      {"alt_f10", ScanKey(SCAN_F10, EFI_LEFT_ALT_PRESSED), false},
      {"f8_advanced_mode", ScanKey(SCAN_F8), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WindowShown());
    Press(c.key);
    EXPECT_EQ(!WindowShown(), c.opens);
    if (!c.opens) continue;
    SaveScreenshot(firmware.display(), std::string("hot_key_") + c.name);
    const frontend::MenuNode* box = frontend::Menus().shown_tree.get();
    Press(ScanKey(SCAN_F5));  // Nothing while a box is up.
    EXPECT_EQ(frontend::Menus().shown_tree.get(), box);
    Press(kEscapeKey);
  }
}

TEST_F(HotKeys, F5AndYesLoadTheDefaultsAndNoLeavesThemAlone) {
  EnterSetup();
  Press(ScanKey(SCAN_F5));
  Press(kEnterKey);  // No has the focus.
  EXPECT_TRUE(WindowShown());
  EXPECT_FALSE(engine::Variables().defaults_loaded_flag);
  Press(ScanKey(SCAN_F5));
  Press(ScanKey(SCAN_LEFT));
  Press(kEnterKey);
  EXPECT_TRUE(WindowShown());
  EXPECT_TRUE(engine::Variables().defaults_loaded_flag);
}

}  // namespace
}  // namespace vorn::test
