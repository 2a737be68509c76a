// Setup on screens other than the one its layout was drawn for: every row of every page that a user
// can open is still brought onto the screen by the keys.
#include <set>

#include "engine/variables/control_values.h"
#include "frontend/menu/page_lookup.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/protocols/board_forms.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"

namespace vorn::test {
namespace {

using frontend::MenuNode;

// Whole on the screen and inside every view above it that clips: a row half under the band of
// its page cannot be read, even though it lies within the screen.
testing::AssertionResult WithinScreen(const toolkit::CView& view, const Display& display) {
  const graphics::IntRect bounds = view.GetBounds();
  graphics::IntRect window{0, 0, static_cast<int32_t>(display.width()),
                           static_cast<int32_t>(display.height())};
  for (const toolkit::CView* above = view.GetParent(); above; above = above->GetParent()) {
    if (above->GetClip()) window = window.Intersection(above->GetBounds());
  }
  if (window.Contains(bounds)) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "[" << bounds.left << "," << bounds.top << " " << bounds.right << "," << bounds.bottom
         << "] outside [" << window.left << "," << window.top << " " << window.right << ","
         << window.bottom << "]";
}

bool Visible(const toolkit::CView& view) {
  for (const toolkit::CView* at = &view; at; at = at->GetParent()) {
    if (!at->IsVisible()) return false;
  }
  return true;
}

// Those of the board's pages that setup shows: not the first form, which only leads to the tabs.
std::vector<frontend::PagePtr> ShownBoardPages() {
  std::vector<frontend::PagePtr> pages;
  for (const frontend::PagePtr& page : engine::LivePages()) {
    const EFI_FORM_ID form = frontend::BoardFormIdOf(*page);
    if (form && form != board_form::kTop) pages.push_back(page);
  }
  return pages;
}

class ScreenSizes : public SetupOnBoard, public testing::WithParamInterface<Display::Resolution> {};

TEST_P(ScreenSizes, EveryRowOfEveryPageCanBeFocusedOnTheScreen) {
  firmware.display().SetModes({GetParam()});
  EnterSetup();
  ASSERT_EQ(firmware.display().width(), GetParam().width);
  const std::vector<frontend::PagePtr> pages = ShownBoardPages();
  ASSERT_GT(pages.size(), std::size(board_form::kTabs));

  size_t pages_shown = 0;
  for (const frontend::PagePtr& page : pages) {
    frontend::SelectPageById(page->page_id);
    Settle();
    if (frontend::Window().current_page != page->page_id) continue;  // Hidden by a condition.
    ++pages_shown;
    SCOPED_TRACE(testing::Message() << "form " << page->form_id);
    // The page's questions by the keys; its own buttons are for the pointer, and always in view.
    std::set<const toolkit::CView*> rows;
    frontend::CurrentPageNode()->ForEachNode([&](MenuNode& node) {
      if (!node.view() || !node.view()->IsFocusable() || !Visible(*node.view())) return;
      if (!node.descriptor().AsEngineItem())
        EXPECT_TRUE(WithinScreen(*node.view(), firmware.display())) << "item " << node.id();
      else if (node.descriptor().GetDescriptorCondition() == toolkit::ControlState::kNormal)
        rows.insert(node.view());
    });
    // Down from the first row wraps round to it; on the way each row is focused, and on the screen.
    const size_t row_count = rows.size();
    for (size_t step = 0; step <= row_count; ++step) {
      const toolkit::CView* focused = toolkit::App().GetFocusedView();
      ASSERT_TRUE(focused);
      EXPECT_TRUE(WithinScreen(*focused, firmware.display())) << "row " << step;
      rows.erase(focused);
      Press(ScanKey(SCAN_DOWN));
    }
    EXPECT_TRUE(rows.empty()) << rows.size() << " rows were never focused";
    // Up from the first row, End and Home, and a page down and up again: the rows that these reach
    // in one step, often past the edge of the window, are whole in it too.
    for (const uint16_t key : {SCAN_UP, SCAN_END, SCAN_HOME, SCAN_PAGE_DOWN, SCAN_PAGE_DOWN,
                               SCAN_PAGE_UP, SCAN_PAGE_UP}) {
      Press(ScanKey(key));
      const toolkit::CView* focused = toolkit::App().GetFocusedView();
      ASSERT_TRUE(focused);
      EXPECT_TRUE(WithinScreen(*focused, firmware.display())) << "key " << key;
    }
  }
  SaveScreenshot(firmware.display(), "screen_size_" + std::to_string(GetParam().width) + "x" +
                                         std::to_string(GetParam().height));
  EXPECT_GT(pages_shown, std::size(board_form::kTabs));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizes,
                         testing::Values(Display::Resolution{1024, 600},
                                         Display::Resolution{1280, 800},
                                         Display::Resolution{1280, 1024}));

}  // namespace
}  // namespace vorn::test
