// The panes of the text setup: where controls go, how the focus moves and scrolls, the scroll bar.

#include "post/text/app/frame.h"

#include "post/text/app/screen_layout.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::post {
namespace {

class LineControl : public Control {
 public:
  explicit LineControl(size_t height = 1, bool shown = true, bool focusable = true)
      : height_(height), shown_(shown), focusable_(focusable) {}

  EFI_STATUS Draw() override {
    ++draws;
    return EFI_SUCCESS;
  }
  bool Shown() const override { return shown_; }
  bool Focusable() const override { return shown_ && focusable_; }
  size_t Height() const override { return height_; }

  int draws = 0;

 private:
  size_t height_;
  bool shown_;
  bool focusable_;
};

class FrameTest : public test::FirmwareTest {
 protected:
  FrameTest() {
    EXPECT_OK(AllocateScreenBuffers());
    SetScreenSize(kMaxScreenColumns, kMaxScreenRows);
  }

  static const FrameLayout& Pane(FrameType type) {
    for (const auto& layout : FrameLayoutsForScreen()) {
      if (layout.type == type) return layout;
    }
    return FrameLayoutsForScreen().front();
  }

  static Frame QuestionPane(const std::vector<LineControl>& lines) {
    Frame frame(Pane(FrameType::kQuestions), true);
    for (const auto& line : lines) frame.AddControl(std::make_unique<LineControl>(line));
    return frame;
  }

  static char16_t At(size_t column, size_t row) {
    return TextScreen().active[CellIndex(column, row)].character;
  }
};

TEST_F(FrameTest, LargeScreenPanesMatchTheirPointerAreas) {
  const auto& questions = Pane(FrameType::kQuestions);
  const auto& area = kLargeScreenHotClicks[0];
  EXPECT_EQ(questions.left, area.left);
  EXPECT_EQ(questions.top, area.top);
  EXPECT_EQ(questions.left + questions.width, area.right);  // The scroll bar's column.
  EXPECT_EQ(questions.top + questions.height - 2, area.bottom);
  for (size_t i = 1; i < kLargeScreenHotClicks.size(); ++i) {
    const auto& pane = Pane(i == 1 ? FrameType::kHelp : FrameType::kLegend);
    const auto& hot = kLargeScreenHotClicks[i];
    EXPECT_EQ(pane.left, hot.left);
    EXPECT_EQ(pane.left + pane.width - 1, hot.right);
    EXPECT_EQ(pane.top + pane.height - 2, hot.bottom);
  }
  EXPECT_EQ(Pane(FrameType::kBottomLine).top, kMaxScreenRows - 1);
}

// The prompt column and the panes follow the screen: 80 x 24 keeps the narrow set.
TEST_F(FrameTest, TheLayoutFollowsTheScreensWidth) {
  constexpr size_t kSmallColumns = 80;
  constexpr size_t kSmallRows = 24;
  SetScreenSize(kSmallColumns, kSmallRows);
  ApplyScreenLayout();
  EXPECT_EQ(PromptColumnWidth(), 24u);
  EXPECT_EQ(&FrameLayoutsForScreen(), &kSmallScreenFrames);
  EXPECT_EQ(Pane(FrameType::kBottomLine).top, kSmallRows - 1);
  SetScreenSize(kMaxScreenColumns, kMaxScreenRows);
  ApplyScreenLayout();
  EXPECT_EQ(PromptColumnWidth(), 37u);
  EXPECT_EQ(&FrameLayoutsForScreen(), &kLargeScreenFrames);
}

TEST_F(FrameTest, ControlsTakeThePaneWidthLessTheMargins) {
  Frame questions = QuestionPane({LineControl(), LineControl()});
  EXPECT_EQ(questions.control(1).area().column, 1 + kControlMargin);
  EXPECT_EQ(questions.control(1).area().row, 4u);
  EXPECT_EQ(questions.control(1).area().width, 64 - 2 * kControlMargin);

  Frame bar(Pane(FrameType::kMenuBar), true);
  bar.AddControl(std::make_unique<LineControl>());
  EXPECT_EQ(bar.control(0).area().width, kMaxScreenColumns);
}

TEST_F(FrameTest, LongPageScrollsWithAThumb) {
  Frame frame = QuestionPane(std::vector<LineControl>(60));
  ASSERT_OK(frame.Draw());
  const size_t bar = 65;
  EXPECT_TRUE(frame.scroll_bar_shown());
  EXPECT_EQ(frame.first_visible(), 0u);
  EXPECT_EQ(frame.last_visible(), 26u);  // Rows 3 to 29.
  EXPECT_EQ(At(bar, 3), u'\x25B2');
  EXPECT_EQ(At(bar, 29), u'\x25BC');
  EXPECT_EQ(At(bar, 4), u'\x2588');
  ASSERT_TRUE(LastScrollThumb());
  EXPECT_EQ(LastScrollThumb()->first, 4u);
  const size_t thumb_rows = LastScrollThumb()->last - LastScrollThumb()->first + 1;
  EXPECT_EQ(thumb_rows, 26u * 27 / 60);

  ASSERT_OK(frame.HandleKeyAction(KeyAction::kEnd));
  ASSERT_OK(frame.Draw());
  EXPECT_EQ(frame.last_visible(), 59u);
  EXPECT_EQ(frame.focus(), 59u);
  EXPECT_EQ(LastScrollThumb()->last, 28u);  // Pushed to the track's end.
  EXPECT_EQ(At(bar, 4), u'\x2591');

  ASSERT_OK(frame.HandleKeyAction(KeyAction::kHome));
  EXPECT_EQ(frame.first_visible(), 0u);
  EXPECT_EQ(frame.focus(), 0u);
}

TEST_F(FrameTest, FocusScrollsAtTheEdgeAndWraps) {
  std::vector<LineControl> lines(40);
  lines[1] = LineControl(1, false);
  lines[2] = LineControl(1, true, false);
  Frame frame = QuestionPane(lines);
  ASSERT_OK(frame.Draw());
  ASSERT_EQ(frame.focus(), 0u);

  ASSERT_OK(frame.MoveFocus(false));
  EXPECT_EQ(frame.focus(), 3u);  // Past the hidden and the unfocusable line.
  EXPECT_FALSE(frame.control(0).focused());

  while (frame.focus() != frame.last_visible()) ASSERT_OK(frame.MoveFocus(false));
  const size_t last = frame.last_visible();
  ASSERT_OK(frame.MoveFocus(false));
  EXPECT_EQ(frame.focus(), last + 1);
  EXPECT_EQ(frame.last_visible(), last + 1);
  EXPECT_EQ(frame.first_visible(), 1u);  // The hidden line takes no row.

  ASSERT_OK(frame.HandleKeyAction(KeyAction::kHome));
  ASSERT_OK(frame.MoveFocus(true));
  EXPECT_EQ(frame.focus(), 39u);  // Wrapped to the last line.
  EXPECT_EQ(frame.last_visible(), 39u);
}

TEST_F(FrameTest, PageWithEveryControlHiddenHasNoFocus) {
  Frame frame = QuestionPane(std::vector<LineControl>(5, LineControl(1, false)));
  ASSERT_OK(frame.Draw());
  EXPECT_FALSE(frame.focus());
  EXPECT_EQ(frame.MoveFocus(false), EFI_UNSUPPORTED);
  EXPECT_EQ(frame.first_visible(), 0u);
  EXPECT_EQ(frame.last_visible(), 0u);
  EXPECT_FALSE(frame.scroll_bar_shown());
}

TEST_F(FrameTest, TallControlsEndTheRangeAndAnOpenPopupIsDrawnAlone) {
  Frame frame = QuestionPane({LineControl(20), LineControl(20), LineControl()});
  ASSERT_OK(frame.Draw());
  EXPECT_EQ(frame.last_visible(), 0u);
  EXPECT_EQ(static_cast<LineControl&>(frame.control(1)).draws, 0);
  ASSERT_OK(frame.MoveFocus(false));
  ASSERT_OK(frame.Draw());
  EXPECT_EQ(frame.first_visible(), 1u);
  EXPECT_EQ(frame.control(1).area().row, 3u);
  EXPECT_EQ(frame.control(1).area().height, 20u);
}

}  // namespace
}  // namespace vorn::post
