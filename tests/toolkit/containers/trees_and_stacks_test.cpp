/*
 * Builds real containers, drives them with simulated keys, wheel and pointer, and checks where
 * their items end up. What is compared is view positions, the focus, counted pixels and the events
 * a step has left. Expected numbers follow from the bounds, margins and gaps given to the
 * container, so a change there shifts them. Within a test the steps build on each other: the
 * focus, scroll offset and waiting events of one step are the start of the next.
 */
#include <numeric>

#include "tests/toolkit/containers/container_test.h"
#include "toolkit/containers/collapsible_panel.h"
#include "toolkit/containers/combo_list.h"
#include "toolkit/containers/drag_containers.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

using namespace std::chrono_literals;
using enum AttributeId;
using enum KeyAction;

// The result follows the given list, which in these tests is the order of creation and not the
// order on the screen.
std::vector<Position> PositionsOf(const std::vector<CView*>& views) {
  std::vector<Position> positions;
  for (const CView* view : views) positions.push_back(view->GetPosition());
  return positions;
}

class Tree : public ContainerTest {
 protected:
  static constexpr int32_t kRow = CTreeNodeContainer::kRowHeight;

  CTreeNodeContainer& AddNode(CContainer& parent, bool expandable = false,
                              ControlState state = ControlState::kNormal) {
    auto& node =
        Add<CTreeNodeContainer>(parent.content(), Bounds(0, 0, 300, kRow),
                                {{kAutoHeight, true}, {kTextSize, 15}, {kExpandable, expandable}});
    node.SetValueKind(ValueKind::kText);
    node.SetValue(u"Node");
    MakeFocusable(node, state);
    return node;
  }

  // Ten rows high, which is the page that the paging test counts on.
  CVerticalListContainer& list = Add<CVerticalListContainer>(outside, Bounds(0, 0, 300, 10 * kRow));
};

TEST_F(Tree, ArrowsWalkTheRowsOnShow) {
  auto& root = AddNode(list, true);
  auto& greyed = AddNode(root, false, ControlState::kGreyed);
  auto& leaf = AddNode(root);
  auto& branch = AddNode(root, true);
  auto& twig = AddNode(branch);
  auto& last = AddNode(list);
  EXPECT_EQ(last.view().GetY(), kRow);

  Focus(&root.view());
  // A key and the row that must have the focus after it. Down from the closed root goes straight
  // to last; Right opens a row without leaving it; Down then passes over the greyed child to leaf.
  // At both ends the focus stays put, as the second Down on last and the second Up on root show.
  const std::pair<KeyAction, CControl*> steps[] = {
      {kDown, &last},    {kUp, &root},   {kRight, &root}, {kDown, &leaf}, {kDown, &branch},
      {kRight, &branch}, {kDown, &twig}, {kDown, &last},  {kDown, &last}, {kUp, &twig},
      {kUp, &branch},    {kUp, &leaf},   {kUp, &root},    {kUp, &root}};
  for (const auto& step : steps) {
    PressKey(step.first);
    // Stops at the first wrong step and prints its index, because later steps start from the focus
    // this one leaves.
    ASSERT_EQ(Focused(), &step.second->view()) << &step - steps;
  }
  EXPECT_FALSE(greyed.view().IsVisible());
  EXPECT_EQ(twig.view().GetAbsX(), 40);
  // Four rows lie above last now: root, leaf, branch and twig. The greyed child takes no room.
  EXPECT_EQ(last.view().GetY(), 4 * kRow);
  PressKey(kLeft);
  EXPECT_EQ(last.view().GetY(), kRow);
}

TEST_F(Tree, TheTitleShowsTheValueAndStaysFirst) {
  auto& root = AddNode(list, true);
  auto& child = AddNode(root);
  child.view().BringToFront();
  child.OnMessage(ViewMessage::kLayoutChanged);
  EXPECT_EQ(root.content().GetFirstChild(), &root.title().view());
  EXPECT_EQ(root.title().GetText(), u"Node");
  EXPECT_GT(CountPixels({20, 0, 100, kRow}, graphics::kWhite), 0U);
}

TEST_F(Tree, ClicksToggleOnTheLeftAndActivateOnTheRight) {
  auto& root = AddNode(list, true);
  AddNode(root);
  Click({10, 10});
  EXPECT_TRUE(root.IsExpanded());
  // This click must not toggle. If it did, the row would be closed here, the next click on the
  // left would open it, and the check after that would fail.
  Click({150, 10});
  Click({10, 10});
  EXPECT_FALSE(root.IsExpanded());
  EXPECT_TRUE(events.empty());
  Click({270, 10});
  EXPECT_EQ(TakeEvents(EventCode::kCommitted).size(), 1U);
}

TEST_F(Tree, ExpandAllAndPaging) {
  std::vector<CView*> rows;
  for (int i = 0; i < 8; ++i) {
    auto& root = AddNode(list, true);
    // A braced list is evaluated from left to right, so rows holds a root and then its two
    // children, as they lie on the screen.
    rows.insert(rows.end(), {&root.view(), &AddNode(root).view(), &AddNode(root).view()});
  }
  list.view().BroadcastMessage(ViewMessage::kExpand);
  EXPECT_EQ(list.content().GetHeight(), 24 * kRow);

  Focus(rows[0]);
  // The first page down shows rows 10 to 19 and focuses the last of them. The next is cut short by
  // the end of the list, with rows 14 to 23 in the window, so paging up goes ten back from row 14
  // to row 4.
  EXPECT_EQ(FocusAfter(kPageDown), rows[19]);
  EXPECT_EQ(list.content().GetY(), -10 * kRow);
  EXPECT_EQ(FocusAfter(kPageDown), rows[23]);
  EXPECT_EQ(FocusAfter(kPageUp), rows[4]);

  list.view().BroadcastMessage(ViewMessage::kCollapse);
  // Eight rows fit into ten, so the content also has to return to the top instead of keeping its
  // scroll offset.
  EXPECT_EQ(list.content().GetBounds(), (graphics::IntRect{0, 0, 300, 8 * kRow}));
}

class Stack : public ContainerTest {
 protected:
  // An empty order stands for no report as well as for several, so a match with a real order also
  // proves that there was exactly one.
  ItemOrder ReportedOrder() {
    const auto reports = TakeEvents(EventCode::kCommitted);
    return reports.size() == 1 ? *reports[0].As<ItemOrder>() : ItemOrder();
  }

  // Items 40 high lie at y 4, 52 and 100: the start of 4, then steps of 40 + 8.
  CStackContainer& stack = Add<CStackContainer>(outside, Bounds(100, 100, 200, 600),
                                                {{kLayoutStart, 4}, {kLayoutSpacing, 8}});
};

TEST_F(Stack, DraggingTheLastToTheTopReportsTheNewOrder) {
  const auto items = AddItems(stack, 3, 200, 40);
  stack.SetValue(ItemOrder{3, 1, 2});
  MovePointer(CenterOf(*items[2]));
  PressButton();
  MovePointer({500, 10});
  EXPECT_EQ(PositionsOf(items), (std::vector<Position>{{0, 52}, {0, 100}, {0, 4}}));
  stack.SetValue(ItemOrder{3, 1, 2});  // A refresh in the middle of the drag.
  ReleaseButton();
  // The ids 3, 1, 2 belong to the items in order of creation, so the third item on top reads 2, 3,
  // 1. The refresh must not bring the old order back.
  EXPECT_EQ(ReportedOrder(), (ItemOrder{2, 3, 1}));

  App().FocusFirstEnabled();
  EXPECT_EQ(Focused(), items[2]);
  EXPECT_EQ(FocusAfter(kUp), items[2]);
  EXPECT_EQ(passed_up, Messages{ViewMessage::kUp});
  EXPECT_EQ(FocusAfter(kDown), items[0]);
}

TEST_F(Stack, AShortDragSnapsBackAndAClickReportsToo) {
  const auto items = AddItems(stack, 3, 200, 40);
  stack.SetValue(ItemOrder{3, 1, 2});
  const auto before = PositionsOf(items);
  // 25 of the 48 pixels to the next place are not enough for a swap, but the release still reports
  // the unchanged order.
  Drag({150, 120}, {150, 145});
  EXPECT_EQ(PositionsOf(items), before);
  EXPECT_EQ(ReportedOrder(), (ItemOrder{3, 1, 2}));
  Click(*items[1]);
  EXPECT_EQ(ReportedOrder(), (ItemOrder{3, 1, 2}));
}

TEST_F(Stack, TakesAnyNumberOfItemsAndTheIdZero) {
  for (const int count : {12, 25}) {
    stack.content().RemoveChildren();
    EXPECT_EQ(stack.content().GetHeight(), 0);
    const auto items = AddItems(stack, count, 200, 14);
    ItemOrder ids(count);
    std::iota(ids.begin(), ids.end(), 0);
    stack.SetValue(ids);
    // The end point is below the stack, which stops at 700, so the item with id 0 goes from the
    // first place to the last.
    Drag(CenterOf(*items[0]), {150, 760});
    std::ranges::rotate(ids, ids.begin() + 1);
    EXPECT_EQ(ReportedOrder(), ids);
    EXPECT_EQ(App().FindFocusable(FocusSearch::kLast), items[0]);
  }
}

TEST_F(Stack, ForgetsAnItemThatIsRemovedWhileItIsDragged) {
  const auto items = AddItems(stack, 3, 200, 40);
  stack.SetValue(ItemOrder{3, 1, 2});
  MovePointer(CenterOf(*items[0]));
  PressButton();
  MovePointer({200, 160});
  // The button is still down when the item goes. The release must then report nothing: together
  // with the report of the later click it would make two, and ReportedOrder() would return an
  // empty order.
  items[0]->Remove();
  MovePointer({200, 200});
  ReleaseButton();
  Click(*items[1]);
  EXPECT_EQ(ReportedOrder(), (ItemOrder{1, 2}));
}

TEST_F(Stack, AsARowItScrollsSideways) {
  stack.ApplyAttributes(Attributes({{kLayoutDirection, Axis::kHorizontal}}));
  const auto items = AddItems(stack, 3, 80, 40);
  stack.SetValue(ItemOrder{7, 8, 9});
  // 90 to the right is just over the 88 between two places, so 7 and 8 swap. The way down does not
  // count in a row.
  Drag({140, 120}, {230, 400});
  EXPECT_EQ(ReportedOrder(), (ItemOrder{8, 7, 9}));
  Focus(items[0]);
  EXPECT_EQ(FocusAfter(kRight), items[2]);
  EXPECT_EQ(items[2]->GetBounds().right, 300 - 8);
  stack.ResetLayout();
  EXPECT_EQ(stack.content().GetX(), 0);
}

// A row of nine entries, of which the window shows two and a part.
class LongRow : public Stack {
 protected:
  // The content is 4 + 9 * 80 + 8 * 8 + 4 = 792 wide in a window of 200, so it scrolls between 0
  // and 200 - 792 = -592.
  LongRow() {
    stack.ApplyAttributes(Attributes({{kLayoutDirection, Axis::kHorizontal}}));
    items = AddItems(stack, 9, 80, 40);
    stack.SetValue(ItemOrder{1, 2, 3, 4, 5, 6, 7, 8, 9});
    Settle();
  }

  std::vector<CView*> items;
};

TEST_F(LongRow, TheWheelOverItScrollsItByAnEntryAndAColumnLeavesTheWheelToTheKeys) {
  Focus(items[0]);
  MovePointer(CenterOf(*items[0]));
  TurnWheel(2);
  EXPECT_EQ(stack.content().GetX(), -2 * (80 + 8));
  EXPECT_EQ(Focused(), items[0]);  // The wheel moved the row, not the focus.
  TurnWheel(20);
  EXPECT_EQ(stack.content().GetX(), 200 - stack.content().GetWidth());
  EXPECT_EQ(items[8]->GetAbsX() + items[8]->GetWidth(), 100 + 200 - 4);
  TurnWheel(-20);
  EXPECT_EQ(stack.content().GetX(), 0);

  // A row that fits, and a column, leave it to be a key.
  stack.ApplyAttributes(Attributes({{kLayoutDirection, Axis::kVertical}}));
  Focus(items[0]);
  TurnWheel(1);
  EXPECT_EQ(Focused(), items[1]);
}

TEST_F(LongRow, AnEntryHeldAgainstAnEndSlidesTheRowUnderItUntilItIsFirst) {
  const CView* bar = stack.scroll_view().scroll_bar();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetY(), stack.scroll_view().view().GetHeight() - 10);
  MovePointer(CenterOf(*items[0]));
  // Scrolls to the end first, so that the last entry is in view and can be taken hold of.
  TurnWheel(20);
  EXPECT_EQ(bar->GetX() + bar->GetWidth(), 200);
  MovePointer(CenterOf(*items[8]));
  PressButton();
  MovePointer({90, CenterOf(*items[8]).y});  // Left of the window.
  // The pointer rests, so the passing time alone has to slide the row from -592 back to 0.
  Advance(std::chrono::seconds(5));
  EXPECT_EQ(stack.content().GetX(), 0);
  ReleaseButton();
  EXPECT_EQ(ReportedOrder(), (ItemOrder{9, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(items[8]->GetX(), 4);

  // Released in the window's middle, nothing slides.
  MovePointer(CenterOf(*items[1]));
  PressButton();
  MovePointer({200, CenterOf(*items[1]).y});
  Advance(std::chrono::seconds(2));
  EXPECT_EQ(stack.content().GetX(), 0);
  ReleaseButton();
}

using Flow = ContainerTest;

TEST_F(Flow, WrapsAndSwapsWithinARow) {
  // One pixel too narrow for three items: 10 + 3 * 100 + 2 * 10 + 10 = 340. At 339 the third wraps
  // to y 40 + 5 = 45.
  auto& flow = Add<CFlowContainer>(outside, Bounds(0, 0, 339, 200),
                                   {{kLayoutLeft, 10}, {kLayoutGapX, 10}, {kLayoutGapY, 5}});
  const auto items = AddItems(flow, 5, 100, 40);
  EXPECT_EQ(items[2]->GetPosition(), (Position{10, 45}));
  flow.view().SetWidth(340);

  Drag({50, 20}, {110, 20});
  Drag({50, 60}, {330, 60});
  EXPECT_EQ(PositionsOf(items),
            (std::vector<Position>{{120, 0}, {10, 0}, {230, 0}, {120, 45}, {10, 45}}));
  flow.OnKey(kHome);
  // The reading order after both swaps, row by row. Right on items[3] finds no next item and
  // returns false.
  for (const int next : {1, 0, 2, 4, 3}) {
    EXPECT_EQ(Focused(), items[next]);
    EXPECT_EQ(flow.OnKey(kRight), next != 3);
  }
}

TEST_F(Flow, AnItemTooLargeForTheMarginsStaysAtTheFirst) {
  auto& flow =
      Add<CFlowContainer>(outside, Bounds(0, 0, 110, 50), {{kLayoutLeft, 10}, {kLayoutTop, 10}});
  // With the margin of 10 kept on both sides, x could run from 10 to 110 - 10 - 100 = 0, which is
  // an empty range. The lower limit has to win.
  CView* item = AddItems(flow, 1, 100, 40)[0];
  MovePointer({50, 30});
  PressButton();
  MovePointer({90, 0});
  EXPECT_EQ(item->GetPosition(), (Position{10, 10}));
}

using Panel = ContainerTest;

TEST_F(Panel, OpensAtItsCornerAndClosesWhenLeftToTheLeft) {
  auto& panel = Add<CCollapsiblePanel>(outside, Bounds(700, 0, 300, 400));
  const auto items = AddItems(panel, 2, 100, 40);
  // Neither point opens the panel: the first is too far left of the corner, the second too far
  // below it.
  MovePointer({970, 10});
  MovePointer({985, 25});
  Focus(items[0]);
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_EQ(Focused(), nullptr);

  MovePointer({985, 10});
  Advance(350ms);
  EXPECT_NEAR(panel.view().GetX(), 962, 5);
  Advance(400ms);
  EXPECT_EQ(panel.view().GetX(), 700);
  Focus(items[0]);
  EXPECT_EQ(FocusAfter(kDown), items[1]);

  MovePointer({900, 300});
  // Leaving over the bottom edge at 400 keeps the panel open, unlike leaving over the left edge at
  // 700 further on.
  MovePointer({900, 500});
  EXPECT_TRUE(panel.IsOpen());
  MovePointer({900, 300});
  MovePointer({690, 300});
  Advance(750ms);
  EXPECT_FALSE(panel.view().IsVisible());
  EXPECT_EQ(panel.view().GetX(), 700);
  EXPECT_EQ(App().FindFocusable(FocusSearch::kFirstEnabled), nullptr);
}

using Row = ContainerTest;

TEST_F(Row, TheFocusWinsOverThePointerOnTheBar) {
  constexpr graphics::Color kFocus = 0xFF0000FF, kHover = 0xFF00FF00;
  auto& row = Add<CComboList>(outside, Bounds(0, 0, 200, 20),
                              {{kFocusedBackground, kFocus}, {kHoverBackground, kHover}});
  CView* item = AddItems(row, 1, 50, 20)[0];
  CView* elsewhere = AddItems(Add<CPageContainer>(outside, Bounds(0, 300, 9, 9)), 1, 9, 9)[0];
  // These are edges and not sizes: the bar is 17 - 3 = 14 high, with 3 pixels free above and below
  // it.
  const graphics::IntRect bar = {0, 3, 200, 17};
  MovePointer({10, 10});
  EXPECT_EQ(CountPixels({0, 0, 300, 40}, kHover), 200U * 14);
  Focus(item);
  MovePointer({500, 500});
  EXPECT_EQ(CountPixels(bar, kFocus), 200U * 14);
  Focus(elsewhere);
  EXPECT_EQ(CountPixels(bar, kFocus), 0U);

  const auto reports = TakeEvents(EventCode::kRowFocus);
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_FALSE(reports[0].HasValue());
  EXPECT_EQ(*reports[1].As<uint64_t>(), kRowFocusLeft);
  // 5 less the 3 above and the 3 below would be -1, so the height has to stop at 0.
  row.view().SetHeight(5);
  EXPECT_EQ(row.highlight_bar().GetHeight(), 0);
}

TEST_F(Row, ItsModeSaysWhichKeysGoRound) {
  // What the row hands to its parent when Left and then Tab are pressed. A key that is not listed
  // was used by the row itself.
  const std::pair<RowMode, Messages> cases[] = {
      {RowMode::kPlain, {ViewMessage::kLeft, ViewMessage::kTab}},
      {RowMode::kArrowsAndTab, {}},
      {RowMode::kArrows, {ViewMessage::kTab}}};
  for (const auto& [mode, expected] : cases) {
    const auto items =
        AddItems(Add<CComboList>(outside, Bounds(0, 0, 200, 20), {{kRowMode, mode}}), 3, 9, 9);
    Focus(items[0]);
    EXPECT_EQ(FocusAfter(kLeft), mode == RowMode::kPlain ? items[0] : items[2]);
    PressKey(kTab);
    EXPECT_EQ(std::exchange(passed_up, {}), expected);
  }
}

TEST_F(Row, PlacesItemsOnTheFirstFreeSpotAndGrowsWithThem) {
  auto& row =
      Add<CComboList>(outside, Bounds(0, 0, 150, 10),
                      {{kAutoHeight, true}, {kLayoutTop, 3}, {kLayoutGapX, 5}, {kLayoutGapY, 2}});
  const auto items = AddItems(row, 4, 40, 20);
  // Three items with gaps of 5 end at 130, and a fourth would reach 175 of 150, so it starts a
  // line at 3 + 20 + 2 = 25. The top margin counts again at the bottom: 25 + 20 + 3 = 48.
  EXPECT_EQ(PositionsOf(items), (std::vector<Position>{{0, 3}, {45, 3}, {90, 3}, {0, 25}}));
  EXPECT_EQ(row.view().GetHeight(), 48);
  // An exempt item stays where it is put, here from 50 to 90, but the others still avoid it:
  // items[1] fits in front of it and items[2] goes to 90 + 5 = 95.
  items[0]->SetLayoutExempt(true);
  items[0]->SetX(50);
  items[3]->Remove();
  EXPECT_EQ(items[1]->GetPosition(), (Position{0, 3}));
  EXPECT_EQ(items[2]->GetPosition(), (Position{95, 3}));
  EXPECT_EQ(row.view().GetHeight(), 26);

  auto& bar = Add<CComboList>(outside, Bounds(0, 0, 150, 30),
                              {{kRowMode, RowMode::kArrowsFromBottomRight}});
  EXPECT_EQ(PositionsOf(AddItems(bar, 2, 40, 20)), (std::vector<Position>{{45, 10}, {100, 10}}));
}

TEST_F(Row, ItemsThatOnlyTouchLieSideBySideAndAHiddenFirstOneLeavesNoHeight) {
  auto& row = Add<CComboList>(outside, Bounds(0, 0, 120, 10), {{kAutoHeight, true}});
  const auto items = AddItems(row, 4, 40, 20);
  EXPECT_EQ(PositionsOf(items), (std::vector<Position>{{0, 0}, {40, 0}, {80, 0}, {0, 20}}));
  EXPECT_EQ(row.view().GetHeight(), 40);
  // The other three items stay visible, yet the automatic height falls to 0 once the first is
  // hidden.
  items[0]->SetVisible(false);
  row.content().Relayout();
  EXPECT_EQ(row.view().GetHeight(), 0);
}

}  // namespace
}  // namespace vorn::toolkit
