// The most memory that setup holds at once while a user walks it: from power-on and DEL through
// every tab and the board's sub-pages. In the firmware all of it is pool; here the C++ heap is the
// C library's, so the figure is the firmware's pool at its peak plus the growth of the heap, read
// after each step. The heap also holds the simulated firmware's own, so the figure errs high.
// Links: system_support toolkit_support engine_support GTest::gtest
#include <algorithm>

#include <malloc.h>

#include "frontend/menu/page_lookup.h"
#include "frontend/screens/setup_pages.h"
#include "frontend/screens/window_state.h"
#include "platform/protocols/board_forms.h"
#include "tests/bench/bench.h"
#include "tests/frontend/screens/setup_on_board.h"

namespace vorn::test {
namespace {

constexpr double kMostMebibytes = 32;
constexpr EFI_FORM_ID kSubPages[] = {board_form::kGpuCensus, board_form::kDramTiming};
constexpr int kRounds = 3;

size_t peak_bytes = 0;

size_t HeapInUse() { return mallinfo2().uordblks; }

class SetupPool : public SetupOnBoard {
 protected:
  void Step(const KeyRecord& key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Press(key);
      Sample();
    }
  }
  void Sample() { peak_heap_ = std::max(peak_heap_, HeapInUse()); }

  const size_t heap_at_start_ = HeapInUse();
  size_t peak_heap_ = 0;
};

TEST_F(SetupPool, WalkEveryPage) {
  EnterSetup();
  Sample();
  const size_t tabs = frontend::Window().tabs.size();
  for (int round = 0; round < kRounds; ++round) {
    frontend::SelectTabPage(frontend::Window().tabs.front().page);
    Settle();
    Step(ScanKey(SCAN_RIGHT), static_cast<int>(tabs - 1));
    for (const EFI_FORM_ID form : kSubPages) {
      const frontend::PagePtr page = frontend::FindBoardPage(form);
      ASSERT_TRUE(page) << form;
      frontend::SelectPageById(page->page_id);
      Settle();
      Sample();
      ASSERT_EQ(frontend::Window().current_page, page->page_id);
      Step(ScanKey(SCAN_DOWN), 2);
      Step(kEscapeKey);
    }
  }
  peak_bytes = firmware.pool().peak_bytes() + (peak_heap_ - std::min(peak_heap_, heap_at_start_));
}

}  // namespace
}  // namespace vorn::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (RUN_ALL_TESTS() != 0 || vorn::test::peak_bytes == 0) return EXIT_FAILURE;
  vorn::test::ReportFigure("peak pool use in setup, in MiB",
                           static_cast<double>(vorn::test::peak_bytes) / vorn::kMiB,
                           vorn::test::kMostMebibytes);
  return EXIT_SUCCESS;
}
