// What the toolkit needs of the layers above it.
#pragma once

#include <string>

#include "platform/base/port.h"
#include "platform/protocols/console_redirect.h"
#include "platform/protocols/key_action.h"
#include "platform/protocols/vendor_key_code.h"

namespace vorn::toolkit {

class ControlOwner;

class EnginePort {
 public:
  virtual ~EnginePort() = default;

  virtual KeyAction RunKeyActionHook(const KeyRecord& key) = 0;

  // Applies the package changes that other drivers have queued, unless a driver is being called
  // from the queue. It is called in every pass of the main loop, so an empty queue must cost
  // nothing.
  virtual void ApplyHiiNotifications() = 0;

  // One of the driver's own texts in the user's language; empty where there is none.
  virtual std::u16string OwnText(EFI_STRING_ID id) = 0;
};

class PageSwitchPort {
 public:
  virtual ~PageSwitchPort() = default;

  // Shows the page that was asked for with SharedState::page_switch_request.
  virtual void SwitchPage() = 0;
};

// The front end's part in editing a text or a number.
class TextInputPort {
 public:
  virtual ~TextInputPort() = default;

  // Shows "Invalid Input Range" in a modal box, then the tree again with the owner focused.
  virtual void ShowInvalidRange(ControlOwner* owner) = 0;
  // Whether Enter reports the whole password. Other owners only hear of each key.
  virtual bool WantsWholePassword(ControlOwner* owner) = 0;

  // A field was clicked: opens the redirect window, passes the mode on unless it is kNone, and
  // brings the window up.
  virtual void ShowRedirectWindowForInput(RedirectInputMode mode) = 0;
  virtual void HideRedirectWindow() = 0;
  virtual bool IsRedirectWindowPressed() = 0;
};

}  // namespace vorn::toolkit
