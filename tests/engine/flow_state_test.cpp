#include "engine/core/flow_state.h"

#include <gmock/gmock.h>

namespace vorn::engine {
namespace {

struct Flags {
  bool in_setup;
  bool post_screen_active;
  bool operator==(const Flags&) const = default;
};

Flags FlagsOf(const FlowState& flow) { return {flow.in_setup_flag(), flow.post_screen_active()}; }

// The POST flow puts the POST screen aside around its run of setup; a driver's SendForm opens the
// pages over it. Both flags follow each step, in any nesting of the two.
TEST(FlowStates, TheSetupFlagsFollowWhoOpenedSetup) {
  FlowState flow;
  EXPECT_EQ(FlagsOf(flow), (Flags{false, true}));

  flow.EnterSetupFromPostFlow();
  EXPECT_EQ(FlagsOf(flow), (Flags{false, false}));
  EXPECT_EQ(flow.post_flow_state(), PostFlowState::kInSetup);
  const bool was_open = flow.OpenSetupPages();
  EXPECT_FALSE(was_open);
  EXPECT_EQ(FlagsOf(flow), (Flags{true, false}));
  flow.CloseSetupPages(was_open);
  EXPECT_EQ(FlagsOf(flow), (Flags{false, false})) << "the exit is signalled before the screen";
  flow.LeaveSetupToPostFlow();
  EXPECT_EQ(FlagsOf(flow), (Flags{false, true}));

  const bool for_driver = flow.OpenSetupPages();
  EXPECT_EQ(FlagsOf(flow), (Flags{true, true}));
  EXPECT_TRUE(flow.OpenSetupPages()) << "already open";
  flow.CloseSetupPages(true);
  EXPECT_EQ(FlagsOf(flow), (Flags{true, true})) << "only the outer run closes the pages";
  flow.CloseSetupPages(for_driver);
  EXPECT_EQ(FlagsOf(flow), (Flags{false, true}));
}

TEST(FlowStates, SetupEnteredForTheBootMenuKeepsItsState) {
  FlowState flow;
  flow.AskForSetupThroughBootMenu();
  EXPECT_TRUE(flow.enter_setup_request());
  flow.EnterSetupFromPostFlow();
  EXPECT_EQ(flow.post_flow_state(), PostFlowState::kBootMenu);

  flow.ShowTextPostScreen();
  EXPECT_EQ(flow.post_flow_state(), PostFlowState::kBootMenu) << "the start is leaving POST";
  const PostFlowState earlier = flow.StartLaunch();
  EXPECT_EQ(flow.post_flow_state(), PostFlowState::kBooting);
  flow.RestorePostFlowState(earlier);
  EXPECT_EQ(flow.post_flow_state(), PostFlowState::kBootMenu);
}

TEST(FlowStates, AUserLoggedInAtPostIsNotLetIntoSetupByTheFlow) {
  struct Case {
    AccessLevel level;
    bool wanted;
    bool enters;
  };
  for (const Case& given :
       {Case{AccessLevel::kNone, true, true}, Case{AccessLevel::kAdministrator, true, true},
        Case{AccessLevel::kUser, true, false}, Case{AccessLevel::kAdministrator, false, false}}) {
    FlowState flow;
    flow.AskForSetup();
    flow.GrantAccess(given.level);
    EXPECT_EQ(flow.SettleSetupRequest(given.wanted), given.enters);
    EXPECT_EQ(flow.enter_setup_request(), given.enters);
  }
}

TEST(FlowStates, OnlyAFastBootOutlivesTheBootFlowRow) {
  FlowState flow;
  flow.AskForHotKeyBoot(3);
  EXPECT_TRUE(flow.HasRequest());
  EXPECT_EQ(flow.hot_key_boot_option(), 3);
  flow.ClearBootFlowRequestUnlessFastBoot();
  EXPECT_FALSE(flow.HasRequest());

  flow.AskForFastBoot();
  flow.ClearBootFlowRequestUnlessFastBoot();
  EXPECT_EQ(flow.TakeBootFlowRequest(), BootFlow::kFastBoot);
  EXPECT_EQ(flow.boot_flow_request(), BootFlow::kNormal);
}

}  // namespace
}  // namespace vorn::engine
