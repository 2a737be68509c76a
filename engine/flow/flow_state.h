// Where the machine's start stands. The engine, the POST code and the front end all act on it.
#pragma once

#include <optional>

#include "platform/base/global.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/setup_data.h"

namespace vorn::engine {

enum class PostFlowState : uint64_t {
  kInitial,
  kTextPostScreen,
  kGraphicsPostScreen,
  kFlowRunning,
  kInSetup,
  kGraphicalSetup,
  kBootMenu,
  kBooting,
};

enum class AccessLevel : uint32_t { kNone, kUser, kAdministrator };

struct FlowState {
  PostFlowState post_flow_state = PostFlowState::kInitial;
  AccessLevel access_level = AccessLevel::kNone;
  bool enter_setup_request = false;
  BootFlow boot_flow_request = BootFlow::kNormal;
  std::optional<uint16_t> hot_key_boot_option;  // What BootFlow::kHotKeyOption boots.
  // The boot-flow row refuses booting: leaving setup enters it again.
  bool setup_only_mode = false;
  bool in_setup_flag = false;
  bool post_screen_active = true;
  PageId start_page_id = kRootPage;
  PageId shown_page_index = kRootPage;
};

inline FlowState& Flow() { return Global<FlowState>(); }

}  // namespace vorn::engine
