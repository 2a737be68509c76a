// Setup's pool use over many page switches: a page that is left gives back what it took.
#include "engine/variables/variable_cache.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/board_variables.h"
#include "tests/frontend/screens/setup_on_board.h"

namespace vorn::test {
namespace {

constexpr size_t kSwitches = 1000;

class PageSwitches : public SetupOnBoard {};

// By the keys, across the tabs and back, and into a sub-page and out again.
TEST_F(PageSwitches, PoolUseDoesNotGrowOverAThousandOfThem) {
  EnterSetup();
  // Slides have tests of their own; here each would only repaint the page many times over.
  ASSERT_OK(engine::SetVariableValueQuiet(VariableIndex::kSetup, setup_offset::kNoPageSlides,
                                          AsBytes(uint8_t{1})));
  const frontend::PagePtr sub_page = frontend::FindBoardPage(board_form::kGpuCensus);
  ASSERT_TRUE(sub_page);
  const size_t tabs = frontend::Window().tabs.size();
  frontend::SelectTabPage(frontend::Window().tabs.front().page);
  Settle();

  size_t switches = 0;
  const auto round = [&] {
    Press(ScanKey(SCAN_RIGHT), static_cast<int>(tabs - 1));
    Press(ScanKey(SCAN_LEFT), static_cast<int>(tabs - 1));
    frontend::SelectPageById(sub_page->page_id);
    Settle();
    ASSERT_EQ(frontend::Window().current_page, sub_page->page_id);
    Press(kEscapeKey);  // To its parent; Right and Left then walk on from that one's tab.
    ASSERT_EQ(frontend::Window().current_page, sub_page->parent_page_id);
    frontend::SelectTabPage(frontend::Window().tabs.front().page);
    Settle();
    switches += 2 * (tabs - 1) + 3;
  };
  round();  // Every page is built once.
  const size_t settled = firmware.pool().live_bytes();
  while (switches < kSwitches) ASSERT_NO_FATAL_FAILURE(round());
  EXPECT_LE(firmware.pool().live_bytes(), settled);
}

}  // namespace
}  // namespace vorn::test
