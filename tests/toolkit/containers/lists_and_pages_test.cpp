/*
 * Drives the list and page containers with keys, the mouse and the clock, and checks the scroll
 * position, the focus and the events that follow. A scroll position is the offset of the content
 * view, so it is zero or negative: -400 means that 400 pixels have gone off the top. A key that no
 * container uses ends in `passed_up`. Slides take time on the clock, so their results are read
 * after it has been advanced, which FocusAfter does for a single key.
 */
#include "tests/toolkit/containers/container_test.h"
#include "toolkit/containers/combo_list.h"
#include "toolkit/containers/list_containers.h"
#include "toolkit/editors/drop_down.h"

namespace vorn::toolkit {
namespace {

using namespace std::chrono_literals;
using enum AttributeId;
using enum KeyAction;

class VerticalList : public ContainerTest {
 protected:
  int32_t Scrolled() const { return list.content().GetY(); }

  CVerticalListContainer& list = Add<CVerticalListContainer>(outside, Bounds(50, 100, 300, 400));
};

// The 25 rows are 1000 pixels high in a window of 400, so the scroll ends at -600. The focus lands
// one row below the first in view: at -400 that is 400 / 40 + 1 = 11, at -600 it is 16. At either
// end, a further key changes nothing.
TEST_F(VerticalList, PagesTurnByTheWindowAndTakeTheFocusAlong) {
  const auto rows = AddItems(list, 25, 280, 40);
  Focus(rows[0]);
  const struct {
    KeyAction key;
    int32_t scrolled;
    int focused;
  } steps[] = {{kPageUp, 0, 0},       {kPageDown, -400, 11}, {kPageDown, -600, 16},
               {kPageDown, -600, 16}, {kPageUp, -200, 6},    {kPageUp, 0, 1}};
  for (const auto& [key, scrolled, focused] : steps) {
    PressKey(key);
    EXPECT_EQ(Scrolled(), scrolled);
    EXPECT_EQ(Focused(), rows[focused]) << scrolled;
  }
}

TEST_F(VerticalList, ARowCutByThePageIsShownWholeOnTheNext) {
  Focus(AddItems(list, 20, 280, 90)[0]);
  PressKey(kPageDown);
  PressKey(kPageDown);
  // Four rows of 90 fit whole into 400, and the fifth is cut. A page is thus 360 pixels, and two
  // make 720.
  EXPECT_EQ(Scrolled(), -720);
  // With the top at 750, the row from 720 to 810 is cut at the upper edge. Paging up puts its end
  // at the bottom of the window, which gives 810 - 400 = 410.
  list.content().SetY(-750);
  PressKey(kPageUp);
  EXPECT_EQ(Scrolled(), 400 - 810);
}

// Each row is cut on every page, so moving the cut row to the top would keep the list where it is.
// Paging goes by the whole window instead: 400, then 800.
TEST_F(VerticalList, ARowHigherThanTheWindowDoesNotStopThePaging) {
  Focus(AddItems(list, 2, 280, 900)[0]);
  PressKey(kPageDown);
  PressKey(kPageDown);
  EXPECT_EQ(Scrolled(), -800);
  PressKey(kPageUp);
  EXPECT_LT(-Scrolled(), 800);
}

TEST_F(VerticalList, ArrowsSkipWhatCannotBeUsedAndScrollToTheEnds) {
  const auto rows = AddItems(list, 14, 280, 40);
  for (const int i : {0, 10, 13}) MakeFocusable(ControlOf(rows[i]), ControlState::kGreyed);
  MakeFocusable(ControlOf(rows[2]), ControlState::kHidden);
  Focus(rows[1]);
  EXPECT_EQ(FocusAfter(kDown), rows[3]);
  // The hidden row takes no room: row 3 follows rows 0 and 1 directly, at 2 * 40.
  EXPECT_EQ(rows[3]->GetY(), 80);

  Focus(rows[9]);
  EXPECT_EQ(FocusAfter(kDown), rows[11]);
  // With row 2 hidden, row 11 ends at 440, which is 40 below the window.
  EXPECT_EQ(Scrolled(), -40);
  EXPECT_EQ(FocusAfter(kDown), rows[12]);
  // Nothing usable follows row 12, so the focus stays, but the list still scrolls to its end to
  // show the greyed last row: 13 * 40 - 400 = 120.
  EXPECT_EQ(FocusAfter(kDown), rows[12]);
  EXPECT_EQ(Scrolled(), -120);
  EXPECT_EQ(FocusAfter(kHome), rows[1]);
  // Home goes to the first usable row and yet shows the greyed one above it.
  EXPECT_EQ(Scrolled(), 0);

  PressKey(kLeft);
  PressKey(kTab);
  EXPECT_EQ(passed_up, (Messages{ViewMessage::kLeft, ViewMessage::kTab}));

  // This action scrolls without taking the focus along.
  list.OnKey(kScrollToEndAction);
  Advance(110ms);
  EXPECT_EQ(Scrolled(), -120);
  EXPECT_EQ(Focused(), rows[1]);
}

TEST_F(VerticalList, AJumpToAControlInARowScrollsTheRowIntoView) {
  std::vector<CView*> values;
  for (int i = 0; i < 25; ++i) {
    auto& row = Add<CComboList>(list.content(), Bounds(0, 0, 280, 40));
    values.push_back(AddItems(row, 1, 100, 30)[0]);
  }
  // Row 20 ends at 840, so it needs 440. Row 15, from 600 to 640, is then already in view and
  // nothing moves. Row 3 lies above the window and is brought to its top, at 120.
  for (const auto& [row, scrolled] : {std::pair{20, -440}, {15, -440}, {3, -120}}) {
    Focus(values[row]);
    values[row]->SendMessageToAncestor(ViewMessage::kShowFocusedItem);
    EXPECT_EQ(Scrolled(), scrolled);
  }
}

TEST_F(VerticalList, TheScrollBarFollowsTheContent) {
  // Counts white pixels in a strip three wide inside the list's right edge, where the bar's thumb
  // is drawn.
  const auto bar_pixels = [&](int32_t top, int32_t bottom) {
    return CountPixels({340, top, 343, bottom}, graphics::kWhite);
  };
  AddItems(list, 10, 200, 40);
  EXPECT_EQ(bar_pixels(100, 500), 0U);
  const auto more = AddItems(list, 10, 200, 40);
  // The content is now 800 high in a window of 400, so the thumb takes half of the bar: 200 * 3 =
  // 600 pixels.
  EXPECT_EQ(bar_pixels(100, 300), 600U);
  EXPECT_EQ(bar_pixels(300, 500), 0U);

  Drag({300, 490}, {300, 10});
  EXPECT_EQ(Scrolled(), -400);
  EXPECT_EQ(bar_pixels(100, 300), 0U);
  EXPECT_EQ(bar_pixels(300, 500), 600U);

  // Hidden rows no longer count, so the content fits again; the scroll has to return to 0 with it.
  for (CView* row : more) row->SetVisible(false);
  EXPECT_EQ(bar_pixels(100, 500), 0U);
  EXPECT_EQ(Scrolled(), 0);
}

TEST_F(VerticalList, ARowBroughtToTheFrontKeepsItsPlaceAndGetsItsOrderBack) {
  list.ApplyAttributes(Attributes({{kLayoutStart, 5}, {kLayoutSpacing, 2}}));
  const auto rows = AddItems<CComboList>(list, 201, 10, 8);
  // Bringing a row to the front makes it the last child, and the layout must not move it there.
  rows[1]->BringToFront();
  Focus(rows[0]);
  rows[0]->Remove();
  EXPECT_EQ(rows[1]->GetY(), 5);
  // Rows are 8 + 2 apart and start at 5. With row 0 removed, row 200 is the 200th: 5 + 199 * 10 =
  // 1995.
  EXPECT_EQ(rows[200]->GetY(), 1995);

  // The message puts the children back into the order in which they were added.
  rows[1]->SendMessage(ViewMessage::kLayoutChanged);
  std::vector<CView*> children;
  for (CView& child : list.content().Children()) children.push_back(&child);
  EXPECT_EQ(children, std::vector(rows.begin() + 1, rows.end()));
  EXPECT_TRUE(list.OnKey(kDown));  // Its active child is gone.
}

TEST_F(VerticalList, ADropDownOpensOverTheNextRowsAndLeavesThemInOrder) {
  std::vector<CDropDown*> values;
  for (int i = 0; i < 3; ++i) {
    auto& row = Add<CComboList>(list.content(), Bounds(0, 0, 280, 40));
    AddItems(row, 1, 100, 30)[0]->SetFocusable(false);
    auto& value = Add<CDropDown>(row.content(), Bounds(0, 0, 150, 30));
    value.BindData(OneOfList{{u"a", u"b", u"c", u"d"}});
    value.SetValue(uint64_t{0});
    MakeFocusable(value);
    values.push_back(&value);
  }
  const graphics::IntRect place = values[0]->view().GetBounds();
  Focus(&values[0]->view());
  PressKey(kEnter);
  list.content().Relayout();
  // A layout while the list is open must leave the drop-down where it was.
  EXPECT_EQ(values[0]->view().GetBounds(), place);

  // The open list covers the second row, so the click picks a value in the first drop-down and
  // does not open the second.
  Click(values[1]->view());
  EXPECT_EQ(TakeEvents(EventCode::kCommitted).size(), 1U);
  EXPECT_FALSE(values[0]->IsOpen() || values[1]->IsOpen());
  EXPECT_EQ(FocusAfter(kDown), &values[1]->view());
}

using HorizontalList = ContainerTest;

TEST_F(HorizontalList, WrapsScrollsAndActivates) {
  auto& bar = Add<CHorizontalListContainer>(outside, Bounds(0, 0, 250, 40),
                                            {{kListActivatesOnFocus, true}});
  const auto tabs = AddItems<CButton>(bar, 4, 100, 40);
  Focus(tabs[0]);
  // Left at the first tab wraps to the last, which needs 400 - 250 = 150 pixels of scroll.
  EXPECT_EQ(FocusAfter(kLeft), tabs[3]);
  EXPECT_EQ(bar.content().GetX(), -150);
  EXPECT_EQ(FocusAfter(kRight), tabs[0]);
  EXPECT_EQ(bar.content().GetX(), 0);
  // Two commits in all, although the focus was put on a tab three times.
  EXPECT_EQ(TakeEvents(EventCode::kCommitted).size(), 2U);
}

TEST_F(HorizontalList, WithStopsOnlyLeftIsPassedUp) {
  auto& bar = Add<CHorizontalListContainer>(outside, Bounds(0, 0, 250, 40), {{kStopAtEnds, true}});
  const auto tabs = AddItems(bar, 2, 100, 40);
  Focus(tabs[0]);
  EXPECT_EQ(FocusAfter(kLeft), tabs[0]);
  EXPECT_EQ(FocusAfter(kRight), tabs[1]);
  EXPECT_EQ(FocusAfter(kRight), tabs[1]);
  // Both keys met an end, but Right at the last tab is swallowed.
  EXPECT_EQ(passed_up, Messages{ViewMessage::kLeft});
}

using Page = ContainerTest;

TEST_F(Page, EachModeHasItsOwnAnswerAtTheLastControl) {
  // For Left, Right, Up, Down and Tab: to the 'p'revious, 'w'raps, passed 'u'p or dropped.
  const struct {
    uint32_t mode;
    bool on_desktop;
    std::string_view answers;
  } cases[] = {{0, false, "pwpwu"}, {1, false, "pupuu"}, {1, true, "pwpw-"},  {2, false, "pu--w"},
               {3, false, "pw-uu"}, {4, false, "pwu-u"}, {5, false, "pwuuu"}, {6, false, "p---u"},
               {6, true, "pw---"},  {7, false, "uuuuu"}, {9, false, "pu--w"}};
  // The focus starts on the last of three controls for each key, so the previous is items[1] and a
  // wrap lands on items[0]. In mode 0, "pwpwu" reads: Left goes back, Right wraps, Up goes back,
  // Down wraps and Tab is passed up. On the desktop nothing above the page hears a key, and there
  // mode 1 wraps instead of passing up.
  for (const auto& [mode, on_desktop, expected] : cases) {
    auto& page = Add<CPageContainer>(on_desktop ? desktop() : outside, Bounds(0, 0, 50, 50),
                                     {{kNavigationMode, mode}});
    const auto items = AddItems(page, 3, 10, 10);
    std::string answers;
    for (const KeyAction key : {kLeft, kRight, kUp, kDown, kTab}) {
      Focus(items[2]);
      PressKey(key);
      // Emptied for each key, so an earlier one cannot count as this one's answer.
      const bool went_up = !std::exchange(passed_up, {}).empty();
      answers += went_up ? 'u' : Focused() == items[1] ? 'p' : Focused() == items[0] ? 'w' : '-';
    }
    EXPECT_EQ(answers, expected) << "mode " << mode;
    page.view().Remove();
  }
}

TEST_F(Page, ADialogKeepsTheFocusInAndSurvivesHavingNoControls) {
  auto& dialog = Add<CSlidingPage>(outside, Bounds(0, 0, 50, 50));
  // Sent before there are any controls, when there is nothing to move the focus to.
  dialog.OnMessage(ViewMessage::kTab);
  const auto items = AddItems(dialog, 2, 10, 10);
  Focus(items[1]);
  EXPECT_EQ(FocusAfter(kTab), items[0]);
  EXPECT_EQ(FocusAfter(kUp), items[1]);
  EXPECT_EQ(passed_up, Messages());
}

TEST_F(Page, SlidesInFromTheRightWithTheRefreshPaused) {
  auto& page = Add<CPageContainer>(outside, Bounds(100, 20, 800, 50));
  page.SlideIn();
  // The slide starts a full width to the right of the page's place: 100 + 800.
  EXPECT_EQ(page.view().GetPosition(), (Position{900, 20}));
  Advance(200ms);
  // The slide starts slowly: after 200 ms, about half its time, it has covered some 100 of the 800
  // pixels.
  EXPECT_NEAR(page.view().GetX(), 800, 15);

  // A second call during the slide starts it over from the right, and the 380 ms below count from
  // here.
  page.SlideIn();
  EXPECT_EQ(page.view().GetX(), 900);
  Advance(380ms);
  EXPECT_FALSE(Shared().value_refresh_enabled);
  Advance(40ms);
  EXPECT_EQ(page.view().GetX(), 100);
  EXPECT_TRUE(Shared().value_refresh_enabled);

  page.SlideIn();
  // A page removed in the middle of its slide has to switch the refresh on again, or the values
  // would stay frozen.
  page.view().Remove();
  EXPECT_TRUE(Shared().value_refresh_enabled);
}

TEST_F(Page, FadesOutInPlace) {
  auto& page = Add<CPageContainer>(outside, Bounds(100, 20, 800, 50));
  page.SetFadeOut(true);
  page.SlideIn();
  Advance(200ms);
  // The fade follows the same slow start: an eighth of 255 is gone, which leaves about 223.
  EXPECT_NEAR(page.view().GetAlpha(), 223, 6);
  EXPECT_EQ(page.view().GetX(), 100);
  // Ends the fade at once. The view is hidden and its alpha put back to 255, so it is opaque when
  // next shown.
  page.EndSlide();
  EXPECT_FALSE(page.view().IsVisible());
  EXPECT_EQ(page.view().GetAlpha(), 255);
}

TEST_F(Page, TicksOncePerPeriod) {
  auto& page = Add<CSlidingPage>(outside, Bounds(0, 0, 50, 50), {{kTimerPeriod, 10}});
  Advance(2050ms);
  // A period of 10 makes one tick a second here, so 2050 ms hold two.
  EXPECT_EQ(TakeEvents(EventCode::kTick).size(), 2U);
  page.view().Remove();
  Advance(1050ms);
  EXPECT_TRUE(events.empty());
}

TEST_F(Page, TheOwnerMayClaimAnUnusedKey) {
  auto& page = Add<CPageContainer>(outside, Bounds(0, 0, 50, 50));
  page.SetCallback([](ControlOwner*, ControlEvent& event) {
    // Claims Escape, which arrives as kCancelled, and leaves the others. What the callback writes
    // here is what OnKey returns.
    event.As<UnusedKey>()->handled = event.code == EventCode::kCancelled;
  });
  EXPECT_TRUE(page.OnKey(kEscape));
  EXPECT_FALSE(page.OnKey(kPlus));
  EXPECT_FALSE(page.OnKey(kDown));
}

TEST_F(Page, EndReachesTheLastControlWhetherOrNotAListHoldsIt) {
  auto& page = Add<CPageContainer>(outside, Bounds(0, 0, 300, 300));
  const auto loose = AddItems(page, 2, 10, 10);
  EXPECT_TRUE(page.OnKey(kEnd));
  EXPECT_EQ(Focused(), loose[1]);

  auto& list = Add<CVerticalListContainer>(page.view(), Bounds(0, 0, 100, 100));
  const auto rows = AddItems(list, 5, 80, 40);
  page.OnKey(kEnd);
  Advance(110ms);
  EXPECT_EQ(Focused(), rows[4]);
  // End looks into the list, whose five rows of 40 in a window of 100 scroll by 100.
  EXPECT_EQ(list.content().GetY(), -100);
}

TEST_F(Page, TheSetupFrameWorksItsTabBarAndReportsTheFocus) {
  auto& frame = Add<CVornSetupPageContainer>(outside, Bounds(0, 0, 500, 500));
  auto& bar =
      Add<CHorizontalListContainer>(frame.view(), Bounds(0, 0, 500, 40), {{kStopAtEnds, true}});
  const auto tabs = AddItems(bar, 3, 100, 40);
  auto& page = Add<CPageContainer>(frame.view(), Bounds(0, 40, 500, 400));
  auto& list = Add<CVerticalListContainer>(page.view(), Bounds(0, 0, 500, 400));
  CView* row = AddItems(list, 1, 100, 40)[0];
  // Gives the row an owner other than the fixture, so the event below shows whose control had the
  // focus.
  ControlOf(row).SetOwner(&list);

  Focus(row);
  EXPECT_EQ(FocusAfter(kRight), tabs[0]);  // The bar has never had the focus.
  // The bar passes Left up at its first tab, and the frame leaves the focus there.
  EXPECT_EQ(FocusAfter(kLeft), tabs[0]);
  const auto moves = TakeEvents(EventCode::kFocusMoved);
  // The tabs took the focus as well, but the one report is for the row in the list.
  ASSERT_EQ(moves.size(), 1U);
  EXPECT_EQ(*moves[0].As<ControlOwner*>(), &list);
}

}  // namespace
}  // namespace vorn::toolkit
