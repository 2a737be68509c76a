// F8 at the logo: the boot entries, then "Enter Setup", before any of setup's pages.
#include <gmock/gmock.h>

#include "engine/flow/flow_state.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/advanced_window.h"
#include "post/boot/boot_entries.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/loaders_on_board.h"

namespace vorn::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class PostBootMenu : public LoadersOnBoard {
 protected:
  // Until the list is up.
  void PressF8AtTheLogo() {
    BootBoard();
    firmware.keyboard().Press(ScanKey(SCAN_F8));
    ASSERT_TRUE(firmware.processor().RunUntil([] { return frontend::IsModalRunning(); }));
    Settle();
  }

  static bool SetupIsOpen() { return frontend::IsShown(frontend::AdvancedModeTree()); }
};

// A pick boots that entry, then the others in turn; they all come back, so setup opens after.
// Esc boots from the first. "Enter Setup" boots nothing.
TEST_F(PostBootMenu, APickBootsThatEntryThenTheRestAndEnterSetupBootsNothing) {
  struct Case {
    const char* name;
    std::vector<KeyRecord> keys;
    std::vector<uint16_t> launched;
  };
  const Case cases[] = {
      {"second", {ScanKey(SCAN_DOWN), kEnterKey}, {2, 1, 3}},
      {"escape", {kEscapeKey}, {1, 2, 3}},
      {"setup", {ScanKey(SCAN_DOWN), ScanKey(SCAN_DOWN), ScanKey(SCAN_DOWN), kEnterKey}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launches.clear();
    PutLoaderOptions({1, 2, 3});
    PressF8AtTheLogo();
    SaveScreenshot(firmware.display(), std::string("post_boot_menu_") + c.name);
    for (const KeyRecord& key : c.keys) Press(key);
    ASSERT_TRUE(firmware.processor().RunUntil(SetupIsOpen));
    EXPECT_THAT(launches, ElementsAreArray(c.launched));
    firmware.processor().Stop();
    firmware.PowerCycle();
  }
}

TEST_F(PostBootMenu, AnInactiveOptionIsNeitherListedNorBooted) {
  PutLoaderOptions({1, 2, 3});
  Bytes option = firmware.variables().Get({post::BootVariableName(2)});
  option[0] = 0;  // Not active.
  firmware.variables().Put({post::BootVariableName(2)}, option);
  PressF8AtTheLogo();
  Press(ScanKey(SCAN_DOWN));
  Press(kEnterKey);
  ASSERT_TRUE(firmware.processor().RunUntil(SetupIsOpen));
  EXPECT_THAT(launches, ElementsAre(3, 1));
}

}  // namespace
}  // namespace vorn::test
