// The few values that the toolkit and the front end both read and write.
#pragma once

#include "platform/base/global.h"
#include "toolkit/core/view.h"

namespace vorn::toolkit {

// Which key made a text input commit. Board code reads it while it is told of the new text.
inline constexpr uint64_t kKeyStepPlus = 1;
inline constexpr uint64_t kKeyStepMinus = 2;

struct SharedState {
  // Layouts are written for 1024x768 and multiplied by these.
  float layout_scale_x = 1;
  float layout_scale_y = 1;

  // False while a page slides or a list is open: the periodic refresh must then wait.
  bool value_refresh_enabled = true;
  // Makes the modal loop return after one pass.
  bool modal_single_pass_flag = false;
  // Makes the main loop call PageSwitchPort::SwitchPage.
  bool page_switch_request = false;

  // The selection pop-up's talk with its option list.
  bool popup_modal_active = false;
  bool popup_chosen_flag = false;
  uint16_t popup_chosen_index = 0;

  uint64_t key_step_flags = 0;

  // The view that took the focus last, or the container that passed the news on last.
  Weak<CView> last_focused_view;
};

inline SharedState& Shared() { return Global<SharedState>(); }

// Truncated.
inline int32_t ScaledX(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * Shared().layout_scale_x);
}

inline int32_t ScaledY(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * Shared().layout_scale_y);
}

}  // namespace vorn::toolkit
