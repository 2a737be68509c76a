// What the toolkit needs of the layers above it.
#pragma once

#include "platform/base/port.h"
#include "platform/protocols/key_action.h"
#include "platform/protocols/vendor_key_code.h"

namespace vorn::toolkit {

class EnginePort {
 public:
  virtual ~EnginePort() = default;

  virtual KeyAction RunKeyActionHook(const KeyRecord& /*key*/) { return KeyAction::kNone; }

  // Applies the package changes that other drivers have queued, unless a driver is being called
  // from the queue. It is called in every pass of the main loop, so an empty queue must cost
  // nothing.
  virtual void ApplyHiiNotifications() {}
};

class FrontEndPort {
 public:
  virtual ~FrontEndPort() = default;

  // Shows the page that was asked for with SharedState::page_switch_request.
  virtual void SwitchPage() {}
};

}  // namespace vorn::toolkit
