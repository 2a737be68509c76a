// Where the machine's start stands: what the keys and the boot-flow rows have asked for, how far
// the POST flow has come, who is let in, and whether setup is open. The engine, the POST code and
// the front end all read it; each change has a name of its own, so that what must agree is
// changed in one step.
#pragma once

#include <optional>
#include <utility>

#include "platform/base/global.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/setup_data.h"

namespace vorn::engine {

// 64 bits wide, because the module that overrides the POST screens is lent its address.
enum class PostFlowState : uint64_t {
  kInitial,
  kTextPostScreen,
  kGraphicsPostScreen,
  kFlowRunning,
  kInSetup,
  kGraphicalSetup,  // Also while the Secure Boot violation box shows.
  kBootMenu,        // Setup entered for the boot menu, or asked for.
  kBooting,
};

enum class AccessLevel : uint32_t { kNone, kUser, kAdministrator };

class FlowState {
 public:
  PostFlowState post_flow_state() const { return post_flow_state_; }
  // Setup or the boot menu has taken over, or a launch has begun: the POST screen stays away.
  bool IsLeavingPost() const { return post_flow_state_ >= PostFlowState::kBootMenu; }
  AccessLevel access_level() const { return access_level_; }
  bool enter_setup_request() const { return enter_setup_request_; }
  BootFlow boot_flow_request() const { return boot_flow_request_; }
  bool HasRequest() const {
    return enter_setup_request_ || boot_flow_request_ != BootFlow::kNormal;
  }
  std::optional<uint16_t> hot_key_boot_option() const { return hot_key_boot_option_; }
  // The boot-flow row refuses booting: leaving setup enters it again.
  bool setup_only_mode() const { return setup_only_mode_; }
  // Setup's pages are up, whoever opened them.
  bool in_setup_flag() const {
    return setup_ == SetupStage::kOpenFromPostFlow || setup_ == SetupStage::kOpenFromDriver;
  }
  // The POST screen takes messages; it stands aside while the POST flow runs setup.
  bool post_screen_active() const {
    return setup_ == SetupStage::kClosed || setup_ == SetupStage::kOpenFromDriver;
  }
  PageId start_page_id() const { return start_page_id_; }
  // The page that a driver's request to apply or to discard the shown form means.
  PageId shown_page_index() const { return shown_page_index_; }

  // The keys and the rows ask.
  void AskForSetup() { enter_setup_request_ = true; }
  // A boot-flow row opens setup at its page.
  void AskForSetupAt(PageId page) {
    start_page_id_ = page;
    enter_setup_request_ = true;
  }
  // F8's row: setup opens with the boot menu in front.
  void AskForSetupThroughBootMenu() {
    post_flow_state_ = PostFlowState::kBootMenu;
    enter_setup_request_ = true;
  }
  // A row that ends the wait, the boot menu while it shows and setup's entry take the request.
  void DropSetupRequest() { enter_setup_request_ = false; }
  // Whether setup is entered: a user who logged in at POST does not get it from the POST flow.
  bool SettleSetupRequest(bool wanted) {
    enter_setup_request_ = wanted && access_level_ != AccessLevel::kUser;
    return enter_setup_request_;
  }
  // Puts back a request that a run of setup for a driver took.
  void RestoreSetupRequest(bool asked) { enter_setup_request_ = asked; }

  void AskForBootMenu() { boot_flow_request_ = BootFlow::kBootMenu; }
  void AskForHotKeyBoot(uint16_t boot_option) {
    boot_flow_request_ = BootFlow::kHotKeyOption;
    hot_key_boot_option_ = boot_option;
  }
  void AskForFastBoot() { boot_flow_request_ = BootFlow::kFastBoot; }
  // The board's tools left word for the next start: open setup in one of its tools.
  void AskForBoardSetup() { boot_flow_request_ = BootFlow::kBoardSetup1; }
  // What the keys asked for, which the stored boot flow now decides on.
  BootFlow TakeBootFlowRequest() { return std::exchange(boot_flow_request_, BootFlow::kNormal); }
  void ClearBootFlowRequest() { boot_flow_request_ = BootFlow::kNormal; }
  // Once the row has run only a fast boot, which another module carries out, is still asked.
  void ClearBootFlowRequestUnlessFastBoot() {
    if (boot_flow_request_ != BootFlow::kFastBoot) ClearBootFlowRequest();
  }
  void EnterSetupOnlyMode() { setup_only_mode_ = true; }

  // The POST flow's own steps.
  void StartDriver() { post_flow_state_ = PostFlowState::kInitial; }
  // Unless the start is leaving POST, when the screen is cleared and nothing more.
  void ShowTextPostScreen() {
    if (!IsLeavingPost()) post_flow_state_ = PostFlowState::kTextPostScreen;
  }
  void ShowGraphicsPostScreen() { post_flow_state_ = PostFlowState::kGraphicsPostScreen; }
  void StartPostFlow() { post_flow_state_ = PostFlowState::kFlowRunning; }
  void StartBooting() { post_flow_state_ = PostFlowState::kBooting; }
  // Gives the state to put back when the launch returns.
  [[nodiscard]] PostFlowState StartLaunch() {
    return std::exchange(post_flow_state_, PostFlowState::kBooting);
  }
  // The Secure Boot violation box puts the screen back when it closes, as it does over setup.
  // Gives the state to put back.
  [[nodiscard]] PostFlowState ShowPostErrorBox() {
    return std::exchange(post_flow_state_, PostFlowState::kGraphicalSetup);
  }
  void RestorePostFlowState(PostFlowState earlier) { post_flow_state_ = earlier; }
  // The module that overrides the POST screens reads the state where it lies.
  PostFlowState* post_flow_state_cell() { return &post_flow_state_; }

  // Setup. The POST flow puts the POST screen aside around its run of setup; a driver's
  // SendForm runs setup over it.
  void EnterSetupFromPostFlow() {
    setup_ = in_setup_flag() ? SetupStage::kOpenFromPostFlow : SetupStage::kPostFlowAround;
    if (post_flow_state_ != PostFlowState::kBootMenu) post_flow_state_ = PostFlowState::kInSetup;
  }
  void LeaveSetupToPostFlow() {
    setup_ = in_setup_flag() ? SetupStage::kOpenFromDriver : SetupStage::kClosed;
  }
  // Gives whether setup was open already, for CloseSetupPages.
  bool OpenSetupPages() {
    const bool was_open = in_setup_flag();
    setup_ = post_screen_active() ? SetupStage::kOpenFromDriver : SetupStage::kOpenFromPostFlow;
    return was_open;
  }
  void CloseSetupPages(bool was_open) {
    if (was_open) return;
    setup_ = post_screen_active() ? SetupStage::kClosed : SetupStage::kPostFlowAround;
  }
  void EnterGraphicalSetup() { post_flow_state_ = PostFlowState::kGraphicalSetup; }
  void ShowPage(PageId page) { shown_page_index_ = page; }

  void GrantAccess(AccessLevel level) { access_level_ = level; }

 private:
  enum class SetupStage : uint8_t {
    kClosed,
    kPostFlowAround,    // The POST flow enters setup or has just left it.
    kOpenFromPostFlow,  // With the POST screen aside.
    kOpenFromDriver,    // A driver's SendForm; the POST screen still takes messages.
  };

  PostFlowState post_flow_state_ = PostFlowState::kInitial;
  AccessLevel access_level_ = AccessLevel::kNone;
  bool enter_setup_request_ = false;
  BootFlow boot_flow_request_ = BootFlow::kNormal;
  std::optional<uint16_t> hot_key_boot_option_;  // What BootFlow::kHotKeyOption boots.
  bool setup_only_mode_ = false;
  SetupStage setup_ = SetupStage::kClosed;
  PageId start_page_id_ = kRootPage;
  PageId shown_page_index_ = kRootPage;
};

inline FlowState& Flow() { return Global<FlowState>(); }

}  // namespace vorn::engine
