// A driver's form in the text setup's question pane: keys move between its questions and edit them.

#include "post/text/app/control_factory.h"
#include "post/text/app/numeric_control.h"
#include "post/text/app/screen_layout.h"
#include "tests/engine/variables/knobs.h"
#include "tests/post/text/question_fixture.h"

namespace vorn::post {
namespace {

using namespace tools::forms;
using test::Knobs;

// Gives a test driver a small form, opens the setup and loads the driver's page into a pane, then
// checks the rows drawn and the values that keys leave behind. The driver's bytes are filled in
// before the setup opens. Rows are read from the cell buffer, not from the console, so the pane is
// drawn first. Both tests use the store below; they differ in screen size and in the frame they
// take.
const Store<Knobs> kKnobs{{.name = u"Knobs", .guid = "7D3A9E52-1C84-4F06-B2D7-E95A40C6F183"_guid}};

class QuestionPaneTest : public test::EngineTest {
 protected:
  QuestionPaneTest() {
    EXPECT_OK(AllocateScreenBuffers());
    SetScreenSize(kMaxScreenColumns, kMaxScreenRows);
  }

  static std::u16string Row(size_t row) { return test::ScreenRowText(row); }

  // Pages are matched by the driver's handle and the first match wins; without one the result is
  // null, so callers assert it before use.
  static std::shared_ptr<engine::PageInfo> PageOf(const test::TestDriver& driver) {
    for (const auto& page : engine::LivePages()) {
      if (page->handle == driver.handle()) return page;
    }
    return nullptr;
  }
};

TEST_F(QuestionPaneTest, KeysMoveBetweenAndEditTheFormsQuestions) {
  test::TestDriver& driver = AddDriver(FormSetOf(
      {Subtitle{"Tuning"}, Numeric{.prompt = "Ratio", .storage = kKnobs[&Knobs::a], .maximum = 60},
       OneOf{.prompt = "Mode",
             .storage = kKnobs[&Knobs::b],
             .options = {{"Slow", 0}, {"Fast", 1}}}}));
  // The 40 is what Ratio shows and the zero after it makes Mode start at Slow.
  driver.buffers[u"Knobs"] = {40, 0, 0, 0};
  OpenSetup();
  const std::shared_ptr<engine::PageInfo> page = PageOf(driver);
  ASSERT_TRUE(page);

  // The subtitle is a line of its own, which the focus passes by.
  Frame pane(kLargeScreenFrames[2], true);
  EXPECT_EQ(AddPageControls(pane, *page), page->controls.size() - 3);
  ASSERT_EQ(pane.control_count(), 3u);
  EXPECT_EQ(pane.focus(), 1u);
  ASSERT_OK(pane.Draw());
  EXPECT_NE(Row(3).find(u"Tuning"), std::u16string::npos);
  EXPECT_NE(Row(4).find(u"Ratio"), std::u16string::npos);
  EXPECT_NE(Row(4).find(u"40"), std::u16string::npos);
  EXPECT_NE(Row(5).find(u"[Slow]"), std::u16string::npos);

  // These keys go straight to the control at index 1, not through the pane. The first digit
  // replaces the 40 instead of extending it, so Enter leaves 5.
  for (char16_t c : std::u16string_view(u"5\r")) ASSERT_OK(test::PressKey(pane.control(1), c));
  EXPECT_EQ(Value(u"Ratio"), 5u);

  TextAction down;
  down.kind = InputKind::kKey;
  down.key.scan_code = SCAN_DOWN;
  ASSERT_OK(pane.HandleAction(down));
  EXPECT_EQ(pane.focus(), 2u);
  ASSERT_OK(test::PressKey(pane.control(2), u'+'));
  EXPECT_EQ(Value(u"Mode"), 1u);
  ASSERT_OK(pane.HandleAction(down));
  EXPECT_EQ(pane.focus(), 1u);  // Round past the subtitle.
  ASSERT_OK(pane.Draw());
  EXPECT_NE(Row(5).find(u"[Fast]"), std::u16string::npos);
}

// On the narrow screen a prompt longer than its column wraps there, and the next question goes
// below it.
TEST_F(QuestionPaneTest, ALongPromptWrapsInItsColumnOnTheNarrowScreen) {
  constexpr size_t kNarrowColumns = 80;
  constexpr size_t kNarrowRows = 24;
  SetScreenSize(kNarrowColumns, kNarrowRows);
  // The layout is applied after the new size is set and before the frame is made, because the
  // fixture's constructor had set the largest size.
  ApplyScreenLayout();
  test::TestDriver& driver = AddDriver(
      FormSetOf({OneOf{.prompt = "Boot from PCI-E Expansion Devices",
                       .storage = kKnobs[&Knobs::b],
                       .options = {{"Slow", 0}, {"Fast", 1}}},
                 Numeric{.prompt = "Ratio", .storage = kKnobs[&Knobs::a], .maximum = 60}}));
  driver.buffers[u"Knobs"] = {40, 0, 0, 0};
  OpenSetup();
  const std::shared_ptr<engine::PageInfo> page = PageOf(driver);
  ASSERT_TRUE(page);
  Frame pane(kSmallScreenFrames[2], true);
  (void)AddPageControls(pane, *page);
  ASSERT_OK(pane.Draw());
  EXPECT_NE(Row(3).find(u"Boot from PCI-E"), std::u16string::npos) << Narrow(Row(3));
  EXPECT_NE(Row(3).find(u"[Slow]"), std::u16string::npos);
  // The break falls at the blank after "PCI-E". The value stays beside the first line on row 3,
  // and the two-line prompt pushes Ratio from row 4 to row 5.
  EXPECT_NE(Row(4).find(u"Expansion Devices"), std::u16string::npos) << Narrow(Row(4));
  EXPECT_NE(Row(5).find(u"Ratio"), std::u16string::npos);
}

}  // namespace
}  // namespace vorn::post
