/*
 * Runs the main and modal loops on a simulated clock and checks when timers, animations, deferred
 * calls and view changes take effect. The tests move the clock and let the loop make passes;
 * callbacks leave counts, values or notes, which are then compared with times worked out by hand.
 * Later tests build small view trees and check layout, listeners and the search for a focusable
 * child.
 */
#include "tests/ports/idle_ports.h"
#include "tests/toolkit/core/probe.h"
#include "toolkit/core/animation.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/deferred_call.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/core/timer.h"
#include "toolkit/ports.h"

namespace vorn::toolkit {
namespace {

using namespace std::chrono_literals;

class LoopTest : public ProbeTest {
 protected:
  static CTimerManager& timers() { return CTimerManager::GetInstance(); }

  Probe& probe = AddProbe(desktop(), "p");
};

struct Counter final : CTimerClient {
  void OnTimer() override { ++calls; }
  int calls = 0;
};

TEST_F(LoopTest, TicksConvertWithoutOverflow) {
  EXPECT_EQ(TicksToMilliseconds(0), 0ms);
  EXPECT_EQ(TicksToMilliseconds(ClockFrequency()), 1s);
  // Multiplying a day of ticks by a billion in one go would overflow 64 bits at clock rates above
  // about 0.2 MHz. The extra quarter second shows that the remainder is not lost either.
  EXPECT_EQ(TicksToNanoseconds(ClockFrequency() * 86'400 + ClockFrequency() / 4), 24h + 250ms);
}

TEST_F(LoopTest, ATimerCatchesUpAndKeepsItsPhase) {
  Counter counter;
  ASSERT_TRUE(App().AddTimer(counter, 100ms));
  // No pass runs during the jump, so the next one owes the calls due at 100, 200 and 300 ms. The
  // fourth is due at 400, not 100 ms after the late pass: at 390 there are still three.
  firmware.Advance(350ms);
  RunPasses(1);
  EXPECT_EQ(counter.calls, 3);
  Advance(40ms);
  EXPECT_EQ(counter.calls, 3);
  Advance(10ms);
  EXPECT_EQ(counter.calls, 4);
}

TEST_F(LoopTest, ViewAndCallbackTimersCountTenthsUntilTheirHandlesGo) {
  Timer second = timers().AddViewTimer(probe.view(), 1s);
  // A period of zero means that the timer does not fire, not that it fires on each pass.
  const Timer never = timers().AddViewTimer(probe.view(), 0s);
  Advance(2500ms);
  EXPECT_EQ(Take(), (Events{"p timer", "p timer"}));
  // The timer changes its view but keeps its phase. It last fired at 2 s, so q hears it at 3 s,
  // 500 ms from here; emptying the handle then ends it.
  second.SetView(AddProbe(desktop(), "q").view());
  Advance(500ms);
  second = {};
  Advance(2s);
  EXPECT_EQ(Take(), Events{"q timer"});

  int calls = 0;
  const auto add = [&] {
    return timers().AddCallbackTimer(desktop(), TimerTicks(1), [&] { ++calls; });
  };
  // Sixty-four of these timers fit. One more gives an empty handle, and dropping a handle makes
  // room again.
  std::vector<Timer> all(64);
  std::ranges::generate(all, add);
  EXPECT_FALSE(add());
  Advance(100ms);
  EXPECT_EQ(calls, 64);
  all.pop_back();
  EXPECT_TRUE(add());
}

TEST_F(LoopTest, TimersAndAnimationsGoOnUnderADialogThatATimerOpened) {
  CAnimation animation(desktop(), {.duration = 450ms}, {.finished = [] { App().QuitModal(); }});
  const Timer beat = timers().AddViewTimer(probe.view(), TimerTicks(2));
  Timer opener;
  // The dialog runs inside this timer's own callback, from 100 ms until the animation ends near
  // 550, so the beat sounds at 200 and 400. The opener falls due again meanwhile but must not
  // enter its callback a second time.
  opener = timers().AddCallbackTimer(desktop(), TimerTicks(1), [&] {
    probe.Note("opens");
    animation.Start();
    // Nothing calls Advance while the dialog is open, so the time that polling takes has to carry
    // the clock to the animation's end.
    const ScopedValue pace(firmware.processor().poll_time, 1ms);
    App().RunModal();
    opener.Stop();
  });
  Advance(100ms);
  EXPECT_EQ(Take(), (Events{"p opens", "p timer", "p timer"}));
}

TEST_F(LoopTest, OnlyTheMainLoopSwitchesPagesAndServesTheEngine) {
  struct Engine : test::IdleEngine {
    void ApplyHiiNotifications() override {
      if (++passes == 3) App().Quit();
    }
    int passes = 0;
  };
  struct PageSwitch : PageSwitchPort {
    void SwitchPage() override { ++switches; }
    int switches = 0;
  };
  const Engine& engine = BindPort<EnginePort, Engine>();
  const PageSwitch& front_end = BindPort<PageSwitchPort, PageSwitch>();

  Shared().page_switch_request = true;
  // Lets RunModal return after one pass without QuitModal. That pass still draws, as the white
  // pixel shows, but leaves the page switch pending and the engine uncalled.
  Shared().modal_single_pass_flag = true;
  probe.view().SetBackground(graphics::kWhite);
  App().RunModal();
  EXPECT_EQ(firmware.display().Pixel(5, 5), 0xFFFFFFU);
  EXPECT_EQ(engine.passes + front_end.switches, 0);

  App().Run();
  EXPECT_EQ(engine.passes, 3);
  EXPECT_EQ(front_end.switches, 1);
}

TEST_F(LoopTest, AQuitAskedForBeforeTheLoopEndsItAtOnceAndOnlyOnce) {
  struct Engine : test::IdleEngine {
    void ApplyHiiNotifications() override {
      if (++passes == 2) App().Quit();
    }
    int passes = 0;
  };
  const Engine& engine = BindPort<EnginePort, Engine>();
  // The request outlasts the wait for the loop: the first Run returns before it serves the engine
  // and uses the request up, so the second runs until its own Quit on pass two.
  App().Quit();
  App().Run();
  EXPECT_EQ(engine.passes, 0);
  App().Run();
  EXPECT_EQ(engine.passes, 2);
}

class AnimationTest : public LoopTest {
 protected:
  // Lies outside the eased range, so a test can tell "no step yet" from a step at 0.
  double value = -1;
  int steps = 0;
  int runs = 0;
  // Called at each end, so a test can swap the reaction while the animation exists. It starts as a
  // lambda that does nothing, because calling an empty std::function throws.
  std::function<void()> then = [] {};
  CAnimation animation{desktop(),
                       {.duration = 400ms},
                       {.step = [this](double eased) { value = eased, ++steps; },
                        .finished = [this] { ++runs, then(); }}};
};

TEST_F(AnimationTest, WaitsEasesPausesAndEnds) {
  animation.timing() = {.duration = 400ms, .easing = EaseCubicIn, .delay = 100ms};
  animation.Start();
  Advance(90ms);
  EXPECT_EQ(value, 0);
  Advance(210ms);
  // At 300 ms, 100 of them delay, half of the 400 has passed: 0.5 cubed is 0.125.
  EXPECT_NEAR(value, 0.125, 0.003);

  // The stopped second does not count. 200 ms are left on resuming, so the 210 below reach the
  // end.
  animation.Stop();
  Advance(1s);
  animation.Resume();
  Settle();
  EXPECT_NEAR(value, 0.125, 0.003);
  Advance(210ms);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(animation.IsRunning());
}

TEST_F(AnimationTest, AutoReverseGoesToAndFroAndTheListenerHasTheLastWord) {
  animation.timing().auto_reverse = true;
  animation.Start();
  Advance(500ms);
  // 400 ms forth and 100 back: 1 - 100 / 400 = 0.75.
  EXPECT_NEAR(value, 0.75, 0.01);
  // Each direction ends with a call of finished. At 400 ms the listener did nothing and the
  // animation turned back; at 800 this one stops it at 0, so only two runs are counted.
  then = [&] { animation.Stop(); };
  Advance(2s);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(runs, 2);

  animation.timing().auto_reverse = false;
  // Starting again from within finished works too: within the second, ends at 400 and 800 ms raise
  // the count from 2 to 4.
  then = [&] { animation.Start(); };
  animation.Start();
  Advance(1s);
  EXPECT_EQ(runs, 4);
}

TEST_F(AnimationTest, ARestartTakesNoSecondSlot) {
  std::optional<CAnimation> earlier(std::in_place, desktop(), animation.timing(),
                                    CAnimationListener{});
  earlier->Start();
  animation.Start();
  // Gives up a place taken before that of the running animation. If the restart took it as well, a
  // single pass would step the animation twice.
  earlier.reset();
  animation.Start();
  RunPasses(1);
  EXPECT_EQ(steps, 1);
}

TEST_F(LoopTest, DeferredCallsRunOnceNewestFirstAndMayDropThemselves) {
  Ref<CDeferredCall> older;
  Ref<CDeferredCall> newer;
  older = MakeRef<CDeferredCall>(desktop(), [&] {
    // Drops the last handle to the very call that is running. The lambda still uses its captures
    // afterwards, so the object has to live until it returns.
    older = nullptr;
    newer->Post();
    probe.Note("older");
  });
  newer = MakeRef<CDeferredCall>(desktop(), [&] { probe.Note("newer"); });
  older->Post();
  newer->Post();
  newer->Post();
  RunPasses(1);
  // Posting newer twice before the pass counts once. The post made from within older is still
  // served in the same pass.
  EXPECT_EQ(Take(), (Events{"p newer", "p older", "p newer"}));
}

class ViewTest : public LoopTest {
 protected:
  struct Column : CLayout {
    // Stacks the visible children from the top; hidden ones take no room. Moving a child may ask
    // for another layout while this one runs, and deepest would pass 1 if that were served by
    // nesting.
    void Relayout(CView& view) override {
      deepest = std::max(deepest, ++depth);
      int32_t y = 0;
      for (CView& child : view.Children()) {
        if (!child.IsVisible()) continue;
        child.SetY(y);
        y += child.GetHeight();
      }
      --depth;
    }

    int depth = 0;
    int deepest = 0;
  };
};

TEST_F(ViewTest, ListenersHearOnlyWhatTheyAskedForWhileTheirOwnerLives) {
  CView& watched = desktop().AddChild();
  watched.AddListener({ViewChange::kY, ViewChange::kWidth}, probe.view(),
                      [&] { events.push_back("heard"); });
  watched.SetX(5);
  Settle();
  EXPECT_EQ(Take(), Events{});
  // Two watched changes before one Settle are heard as a single call.
  watched.SetY(5);
  watched.SetWidth(5);
  Settle();
  // Still waiting to be told when the owner goes, and so never heard.
  watched.SetY(6);
  probe.view().Remove();
  Settle();
  EXPECT_EQ(Take(), (Events{"heard", "p destroyed"}));
}

TEST_F(ViewTest, ALongListIsLaidOutWithoutNestingAndGrowsItsView) {
  CView& list = AddBox(desktop(), {0, 0}, 77, 0, 0);
  list.SetAutoHeight(true);
  const Column& column = list.MakeLayout<Column>();
  for (int row = 0; row < 300; ++row) list.AddChild().SetSize(200, 10);
  list.GetFirstChild()->SetVisible(false);
  // With the first row hidden, 299 count: the last begins at 298 * 10 = 2980 and the list ends at
  // 2990. Its width stays 77 though the rows are 200 wide.
  EXPECT_EQ(list.GetLastChild()->GetY(), 2980);
  EXPECT_EQ(list.GetBounds(), (graphics::IntRect{0, 0, 77, 2990}));
  EXPECT_EQ(column.deepest, 1);
}

TEST_F(ViewTest, PositionsFollowParentsOriginsAndAlignment) {
  CView& origin = AddBox(probe.view(), {7, 8}, 1, 1, 0);
  CView& centered = AddBox(probe.view(), {}, 20, 20, 0);
  centered.SetMarginY(5);
  centered.SetHAlign(Alignment::kCenter);
  centered.SetVAlign(Alignment::kEnd);
  probe.view().SetChildOrigin(&origin);
  CView& follower = AddBox(probe.view(), {1, 1}, 10, 10, 0);

  probe.view().SetPosition({100, 200});
  probe.view().SetWidth(60);
  // Across, 100 + (60 - 20) / 2 = 120; down, 200 + 100 - 20 - 5 = 275, with the margin kept at the
  // far end. The follower counts from the origin view: 100 + 7 + 1 and 200 + 8 + 1.
  EXPECT_EQ(centered.GetBounds(), graphics::IntRect::FromSize(120, 275, 20, 20));
  EXPECT_EQ(follower.GetBounds(), graphics::IntRect::FromSize(108, 209, 10, 10));

  probe.view().SetClip(true);
  origin.SetPosition({-9, 300});
  origin.SetScrollOnResize(true);
  // The resize pulls a view that lies outside its clipping parent back in: x from -9 to 0, y from
  // 300 to 100 - 1 = 99.
  origin.SetWidth(2);
  EXPECT_EQ(origin.GetPosition(), (Position{0, 99}));
}

TEST_F(ViewTest, TheFocusSearchPrefersTheActiveChildAndMarksTheActiveLeaf) {
  CView& group = probe.view().AddChild();
  CView* rows[3];
  for (int index = 0; index < 3; ++index) {
    rows[index] = &AddProbe(group, std::to_string(index)).view();
    rows[index]->SetFocusable(true);
    rows[index]->SetFocusEnabled(index != 0);
  }
  // Row 0 is focusable but not enabled, so the search forwards starts at row 1 and the one
  // backwards at row 2.
  EXPECT_EQ(CView::NextFocusable(&probe.view()), rows[1]);
  EXPECT_EQ(CView::PrevFocusable(&probe.view()), rows[2]);

  probe.view().SetTrackActive(true);
  for (CView* row : {rows[1], rows[2]}) {
    probe.view().SetActiveChild(row);
    probe.view().UpdateActiveLeaf();
  }
  EXPECT_EQ(Take(), (Events{"1 active", "1 inactive", "2 active"}));
  EXPECT_EQ(CView::NextFocusable(&probe.view()), rows[2]);
  group.SetVisible(false);
  probe.view().SetActiveChild(nullptr);
  EXPECT_EQ(CView::NextFocusable(&probe.view()), nullptr);

  // The group is not its own child and is passed over. Row 1 is not named and comes first, with
  // the named rows behind it in the order given.
  group.ReorderChildren(std::vector{rows[2], &group, rows[0]});
  EXPECT_EQ(group.GetFirstChild(), rows[1]);
  EXPECT_EQ(rows[2]->GetNextSibling(), rows[0]);
  // Neither the sender nor the plain group notes the message; it climbs to the probe above them.
  rows[0]->SendMessageToAncestor(ViewMessage::kTab);
  EXPECT_EQ(Take(), Events{"p message"});
}

}  // namespace
}  // namespace vorn::toolkit
