/*
 * Feeds simulated pointer and key reports to the application and compares what the probes noted
 * with the exact order expected. Handlers append to one shared event list, and Take() empties it,
 * so a check sees what happened since the one before. The removal tests run one scenario once for
 * each kind of handler, which destroys its own page while it is being called. The drag tests move
 * a plain box on a controlled clock, so that speeds and resting places can be worked out by hand.
 */
#include <gmock/gmock.h>

#include "tests/toolkit/core/probe.h"
#include "toolkit/core/animation.h"
#include "toolkit/core/drag.h"
#include "toolkit/core/pointer_router.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/timer.h"

namespace vorn::toolkit {
namespace {

using namespace std::chrono_literals;

// The page covers 0 to 100 in both directions, while a, b and c lie side by side outside it, from
// x = 100 to 400. They are hit only as long as the page does not clip.
class InputTest : public ProbeTest {
 protected:
  InputTest() {
    // Member initialisers run before this body, so the probes exist by now. The order given here
    // is the order in which focus searches walk.
    for (Probe* probe : {&a, &b, &c}) App().AddToFocusGroups(probe->view(), true);
  }

  // Walks the order by really moving the focus, so it leaves the last view focused and the "in"
  // and "out" notes in the list. It ends because a search from the last view finds nothing instead
  // of starting over.
  std::vector<CView*> FocusOrder() {
    std::vector<CView*> order;
    for (CView* view = App().FindFocusable(FocusSearch::kFirstEnabled); view;
         view = App().FindFocusable(FocusSearch::kNextEnabled)) {
      order.push_back(view);
      App().SetFocus(view);
    }
    return order;
  }

  // Has to be declared before a, b and c, whose initialisers use its view.
  Probe& page = AddProbe(desktop(), "page");
  Probe& a = AddProbe(page.view(), "a", {100, 100});
  Probe& b = AddProbe(page.view(), "b", {200, 100});
  Probe& c = AddProbe(page.view(), "c", {300, 100});
};

TEST_F(InputTest, AClickIsAPressAndANearReleaseWithNoMoveBetween) {
  Click({130, 140});
  EXPECT_EQ(Take(), (Events{"a hover", "a press", "a release", "a click", "a hover"}));
  // Positions are told relative to the view: 130 - 100 = 30 and 140 - 100 = 40.
  EXPECT_EQ((Position{a.last_press.x, a.last_press.y}), (Position{30, 40}));

  PressButton();
  MovePointer({131, 140});
  ReleaseButton();
  EXPECT_EQ(Take(), (Events{"a press", "a drag", "a release", "a hover"}));

  // Each release report carries its new position along, so no move comes between. A release 20
  // pixels away still makes a click, one 21 away does not.
  for (const int32_t distance : {20, 21}) {
    ReportPointer({.position = {130, 140}, .left = true});
    ReportPointer({{130, 140 + distance}});
    EXPECT_EQ(std::ranges::count(Take(), "a click"), distance == 20);
  }

  // Near the screen's corner a press that was voided must not pass for one there.
  Drag({5, 5}, {10, 10});
  EXPECT_THAT(Take(), testing::Not(testing::Contains("page click")));
}

TEST_F(InputTest, AClickTakesTheFocusAndTheOldHolderHearsOfTheRelease) {
  App().SetFocus(&a.view());
  MovePointer(CenterOf(a.view()));
  Take();
  Click(b.view());
  // The holder of the focus hears of the release before the pressed view does, and the focus has
  // changed hands before the click is told.
  EXPECT_EQ(Take(), (Events{"a leave", "b hover", "b press", "a elsewhere", "b release", "a out",
                            "b in", "b click", "b hover"}));

  PressButton();
  ReportPointer({{5000, 5000}});
  // The click above left the focus on b; a must have it back to be the old holder again.
  App().SetFocus(&a.view());
  ReportPointer({.position = CenterOf(b.view()), .left = true});
  Take();
  ReportPointer({{5000, 5000}});
  // The pressed view hears of the release however far off it happens, but without a click the
  // focus stays on a, so there is no "a out" or "b in".
  EXPECT_EQ(Take(), (Events{"a elsewhere", "b release"}));
}

TEST_F(InputTest, EventsSkipDeafViewsAndBubbleThroughPlainOnes) {
  // This box lies exactly over a but does not take pointer events, so the search for a target has
  // to look past it.
  AddBox(page.view(), {100, 100}, 100, 100, graphics::kWhite);
  CView& plain = AddBox(a.view(), {10, 10}, 20, 20, graphics::kWhite);
  plain.SetPointerEnabled(true);
  Click({115, 116});
  // Hover, press and release climb from the plain view to a, but no click does.
  EXPECT_EQ(Take(), (Events{"a hover", "a press", "a release", "a hover"}));
  // The position stays relative to the view that was hit, not to the one that handles the event:
  // 116 - 100 - 10 = 6.
  EXPECT_EQ(a.last_press.y, 6);
  EXPECT_EQ(a.last_press.hit, &plain);

  // The point lies outside the page's own 100 pixels, so once the page clips, its children are out
  // of reach and the desktop is hit.
  page.view().SetClip(true);
  EXPECT_EQ(desktop().ChildAtPoint({115, 116}, true), &desktop());
}

TEST_F(InputTest, OtherButtonsAndTheWheel) {
  const Position at = CenterOf(a.view());
  ReportPointer({.position = at, .left = true});
  // A report states all buttons at once, so this one also lets go of the left button. The middle
  // press is told before that release and its click.
  ReportPointer({.position = at, .middle = true});
  ReportPointer({.position = at, .right = true});
  // The right button gives no note when pressed, yet a move of one pixel with it held counts as a
  // drag.
  ReportPointer({.position = {at.x + 1, at.y}, .right = true});
  ReportPointer({at});
  EXPECT_EQ(Take(), (Events{"a press", "a middle", "a release", "a click", "a drag", "a hover"}));

  App().SetFocus(&b.view());
  // The wheel comes as a key to the focused b, although the pointer is over c. b uses kUp, so the
  // first turn stops there; the second is declined and climbs to the page.
  b.uses_key = KeyAction::kUp;
  Take();
  ReportPointer({.position = CenterOf(c.view()), .wheel_up = true});
  EXPECT_EQ(Take(), Events{"b key"});
  ReportPointer({.position = CenterOf(c.view()), .wheel_down = true});
  EXPECT_EQ(Take(), (Events{"b key", "page key"}));
}

TEST_F(InputTest, CancellingTheCaptureEndsPressAndDragWithoutAClick) {
  CDragTracker tracker(&b.view());
  page.on["press"] = [&] { tracker.Begin(); };
  ReportPointer({.position = {5, 5}, .left = true});
  // The page is told of a release as if the button had gone up. The later move is then a hover
  // that leaves b at 200, and letting go of the button makes no click.
  App().CancelPointerCapture();
  MovePointer({9, 9});
  ReleaseButton();
  EXPECT_EQ(Take(), (Events{"page press", "page release", "page hover", "page hover"}));
  EXPECT_EQ(b.view().GetPosition(), (Position{200, 100}));
}

TEST_F(InputTest, KeysGoToTheFocusThenUpwardsOrToTheDefaultView) {
  CRenderManager::GetInstance().SetDefaultKeyView(&c.view());
  PressKey(KeyAction::kEnter);
  EXPECT_EQ(Take(), Events{"c key"});

  App().FocusFirstEnabled();
  // a answers true to Enter alone, so Enter stops at a while Escape climbs on to the page.
  a.uses_key = KeyAction::kEnter;
  PressKey(KeyAction::kEnter);
  PressKey(KeyAction::kEscape);
  EXPECT_EQ(Take(), (Events{"a in", "a key", "a key", "page key"}));

  // With forwarding on, a hears nothing, though it would have used Enter. The key goes to b, which
  // declines it, and from there up to the page.
  a.view().SetKeyForward(true);
  PressKey(KeyAction::kEnter);
  EXPECT_EQ(Take(), (Events{"b key", "page key"}));
}

TEST_F(InputTest, OfABurstOnlyTheFirstKeyCountsAndAPartialKeyNotAtAll) {
  CRenderManager::GetInstance().SetDefaultKeyView(&a.view());
  // This key has a toggle state but no character or scan code. It must neither reach a nor take
  // the place of x as the first key of the burst.
  firmware.keyboard().PressAtOnce({.toggle_state = EFI_KEY_STATE_EXPOSED});
  firmware.keyboard().PressAtOnce(test::CharacterKey(u'x'));
  firmware.keyboard().PressAtOnce(test::CharacterKey(u'y'));
  Settle();
  EXPECT_EQ(Take(), Events{"a key"});
  EXPECT_EQ(App().GetCurrentKey().character, u'x');
}

TEST_F(InputTest, WithoutTheVendorProtocolTheExtendedInputServes) {
  firmware.Remove<VendorKeyCodeProtocol>();
  PressKey(test::ScanKey(SCAN_F2, EFI_LEFT_CONTROL_PRESSED));
  EXPECT_FALSE(App().HasVendorKeyProtocol());
  EXPECT_EQ(App().GetCurrentKey().scan_code, SCAN_F2);
  EXPECT_TRUE(App().GetCurrentKey().shift_state & EFI_LEFT_CONTROL_PRESSED);
}

TEST_F(InputTest, FocusSearchesPassOverDisabledAndRemovedViews) {
  using enum FocusSearch;
  EXPECT_EQ(App().FindFocusable(kNextEnabled), nullptr);
  App().SetFocus(&b.view());
  // Focusing the view that already has the focus is not ignored: b is told "out" and then "in"
  // again.
  App().SetFocus(&b.view());
  EXPECT_EQ(Take(), (Events{"b in", "b out", "b in"}));
  EXPECT_EQ(App().FindFocusable(kPreviousEnabled), &a.view());
  EXPECT_EQ(App().FindFocusable(kNextEnabled), &c.view());

  // Adding a view again changes its entry: a keeps the first place but is disabled, so the call
  // below cannot focus it and b stays focused.
  App().AddToFocusGroups(a.view(), false);
  App().SetFocus(&a.view());
  App().EnsureFocus();
  EXPECT_EQ(Take(), Events{});
  EXPECT_EQ(App().FindFocusable(kPreviousEnabled), nullptr);
  EXPECT_EQ(App().FindFocusable(kFirst), &a.view());
  EXPECT_EQ(App().FindFocusable(kFirstEnabled), &b.view());

  // Removing the focused view clears the focus without an "out". EnsureFocus then passes over the
  // disabled a and picks c, and clearing the groups does tell c "out".
  b.view().Remove();
  EXPECT_EQ(App().GetFocusedView(), nullptr);
  App().EnsureFocus();
  App().ClearFocusGroups();
  EXPECT_EQ(Take(), (Events{"b destroyed", "c in", "c out"}));
  EXPECT_EQ(App().FindFocusable(kLast), nullptr);
}

TEST_F(InputTest, RunsAreInsertedReorderedAndRemoved) {
  CView* const run[] = {&AddProbe(desktop(), "x").view(), &AddProbe(desktop(), "y").view()};
  App().InsertFocusViews(&a.view(), run);
  EXPECT_EQ(FocusOrder(), (std::vector{&a.view(), run[0], run[1], &b.view(), &c.view()}));

  App().SetFocus(run[1]);
  App().RemoveFocusViews(&a.view(), run);
  EXPECT_EQ(App().GetFocusedView(), nullptr);

  // run[0] has left the group by now and is passed over; c is not named and stays behind the named
  // ones.
  App().ReorderFocus(std::vector{&b.view(), run[0], &a.view()});
  EXPECT_EQ(FocusOrder(), (std::vector{&b.view(), &a.view(), &c.view()}));
}

// The sanitizer judges these: each handler removes the page and then goes on using it.
class RemovalTest : public InputTest, public testing::WithParamInterface<std::string> {};

TEST_P(RemovalTest, AHandlerMayRemoveItsOwnPage) {
  const Weak<Probe> alive = &a;
  CView& view = a.view();
  // The weak handle is already empty here, but the elements must live until the handler returns.
  // Hence "page still there" is noted before the destructors add their lines.
  a.on[GetParam()] = [&] {
    view.Remove();
    page.view().Remove();
    EXPECT_FALSE(alive);
    view.SetWidth(5);
    page.Note("still there");
  };
  const Timer timer = CTimerManager::GetInstance().AddViewTimer(view, TimerTicks(1));
  const Timer call = CTimerManager::GetInstance().AddCallbackTimer(view, TimerTicks(1),
                                                                   [&] { a.Note("callback"); });
  CAnimation animation(
      view, {.duration = 50ms, .repeat = true},
      {.step = [&](double) { a.Note("step"); }, .finished = [&] { a.Note("end"); }});
  view.AddListener(ViewChange::kX, view, [&] { a.Note("listener"); });

  // b starts with the focus so that the click on a gives "in"; the later click on b gives
  // "elsewhere" and "out". A handler may fire in an early step, so alive guards the steps that
  // call the removed views directly.
  App().SetFocus(&b.view());
  Click({150, 150});
  PressKey(KeyAction::kEnter);
  Drag({150, 150}, {250, 150});
  if (alive) page.view().BroadcastMessage(ViewMessage::kExpand);
  Click({250, 150});
  if (alive) view.SetX(101);
  animation.Start();
  Advance(300ms);

  ASSERT_FALSE(alive);
  const auto removal = std::ranges::find(events, "page still there");
  // Note records its own line after running the handler, so that line follows the removal.
  // Anything beyond it and the four destructions would mean that a removed element was still being
  // called.
  EXPECT_THAT(Events(removal + 1, events.end()),
              testing::UnorderedElementsAre("a " + GetParam(), "page destroyed", "a destroyed",
                                            "b destroyed", "c destroyed"));
}

INSTANTIATE_TEST_SUITE_P(Handlers, RemovalTest,
                         testing::Values("hover", "press", "release", "in", "click", "key", "drag",
                                         "leave", "message", "elsewhere", "out", "listener", "step",
                                         "end", "timer", "callback"));

class DragTest : public ProbeTest {
 protected:
  // Five reports, 10 ms apart.
  void Throw(Position step, int reports = 5) {
    Position at{400, 400};
    MovePointer(at);
    // Passes then add no time of their own, and only the 10 ms steps count: 14 pixels a step make
    // 1400 a second.
    firmware.processor().poll_time = {};
    fling.Begin();
    while (reports-- > 0) {
      at = {at.x + step.x, at.y + step.y};
      firmware.Advance(10ms);
      QueuePointer({at});
      RunPasses(1);
    }
    fling.End();
  }

  CView& box = AddBox(AddBox(desktop(), {20, 30}, 0, 0, 0), {0, 0}, 100, 200, 0);
  // Takes the box by name while being initialised, so box has to be declared first.
  CFlingAnimation fling{box, DragMode::kVertical};
};

TEST_F(DragTest, AFlingOf1400PixelsASecondRunsOneSecondOver700Pixels) {
  Throw({3, 14});
  EXPECT_EQ(box.GetPosition(), (Position{0, 70}));
  Advance(500ms);
  // Slowing evenly from 1400 to 0 within a second gives 1400 * 0.5 - 700 * 0.25 = 525 after half
  // of it. The 70 come from the drag itself, 5 * 14; the 3 pixels across are ignored.
  EXPECT_EQ(box.GetY(), 70 + 525);
  Advance(490ms);
  EXPECT_TRUE(fling.IsRunning());
  Advance(10ms);
  EXPECT_FALSE(fling.IsRunning());
  EXPECT_EQ(box.GetPosition(), (Position{0, 70 + 700}));
}

TEST_F(DragTest, ShortDragsAreNotFlung) {
  // The three throws fall short in different ways: 200 pixels but only four reports, five reports
  // but only 10 pixels, and no vertical movement at all.
  Throw({0, 50}, 4);
  EXPECT_FALSE(fling.IsRunning());
  Throw({0, 2});
  EXPECT_FALSE(fling.IsRunning());
  Throw({20, 0});
  EXPECT_FALSE(fling.IsRunning());
}

TEST_F(DragTest, AFlingSnapsAndStaysInItsRange) {
  fling.SetSnapStep({0, 100});
  // A throw covers 70 + 700 = 770 pixels, so the box would stop at 249 or 250. The first snaps
  // down to 200, the second, just half a step, up to 300.
  for (const auto& [start, rest] : {std::pair{249 - 770, 200}, {250 - 770, 300}}) {
    box.SetY(start);
    Throw({0, 14});
    Advance(1s);
    EXPECT_EQ(box.GetY(), rest);
  }
  // From 300 the throw would end at -470. The limit has the last word over the snap, since -1 is
  // no multiple of 100.
  fling.settings().y = {.minimum = -1};
  Throw({0, -14});
  Advance(1s);
  EXPECT_EQ(box.GetY(), -1);
}

TEST_F(DragTest, ProportionalDragsAndResizing) {
  CDragTracker tracker(&box, DragMode::kVertical);
  tracker.SetProportional(true);
  MovePointer({50, 500});
  tracker.Begin();
  // A proportional drag turns and scales the movement: 456 pixels up take the box 200 down, and
  // the 30 across do nothing.
  MovePointer({80, 500 - 456});
  tracker.End();
  EXPECT_EQ(box.GetPosition(), (Position{0, 200}));

  CDragResizer resizer(&box);
  resizer.settings().x = {.minimum = 60};
  resizer.Begin();
  // The pointer goes from (80, 44) to (0, 74). The width would be 100 - 80 = 20 and is held at 60;
  // the height becomes 200 + 30 = 230.
  MovePointer({0, 74});
  resizer.End();
  MovePointer({500, 500});
  EXPECT_EQ(box.GetBounds(), graphics::IntRect::FromSize(20, 230, 60, 230));
}

TEST_F(DragTest, ADragEndsWithTheButtonEvenIfThePressedViewIsGone) {
  Probe& row = AddProbe(desktop(), "row");
  // The pressed row is gone before the button comes up, so the drag cannot depend on the row
  // hearing the release. The box follows the 40 pixels and ignores the move to 300.
  row.on["press"] = [&] {
    fling.Begin();
    row.view().Remove();
  };
  Drag({50, 50}, {50, 90});
  MovePointer({50, 300});
  EXPECT_EQ(box.GetY(), 40);
}

}  // namespace
}  // namespace vorn::toolkit
