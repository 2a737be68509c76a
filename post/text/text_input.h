// The input that every modal loop of the text console polls: keys, and a tick ten times a second.
#pragma once

#include <memory>

#include "engine/core/hooks.h"
#include "platform/base/result.h"
#include "platform/base/scope.h"
#include "platform/protocols/vendor_key_code.h"
#include "platform/uefi/event.h"

namespace vorn::post {

enum class InputKind : uint16_t { kNone, kKey, kTimer, kClick };

// What one pass of a loop got. A tick that is waiting wins over a key, except right after a tick:
// then a waiting key comes first, since on a slow machine a pass of a loop outlasts the tick's
// period, and ticks that always won would keep every key waiting.
class TextAction {
 public:
  static Result<std::unique_ptr<TextAction>> Create();

  // EFI_SUCCESS when something is waiting, also when it was already there.
  EFI_STATUS GetAction();
  void ClearAction() {
    kind = InputKind::kNone;
    key = {};
    mouse = {};
    ticks = 0;
  }

  InputKind kind = InputKind::kNone;
  KeyRecord key;
  engine::MouseEvent mouse;  // Of a click: its cell and what the button did.
  uint32_t ticks = 0;        // Of a timer action.

 private:
  bool TakeTicks();

  volatile uint32_t pending_ticks_ = 0;
  bool key_turn_ = false;  // The last action was a tick.
  uefi::Event timer_;
};

// The action of the loop that runs now, which nested loops share.
TextAction* CurrentAction();

// Makes the current action for as long as it lives, unless there already is one.
class [[nodiscard]] ScopedAction : Pinned {
 public:
  ScopedAction();
  ~ScopedAction();

  // Null when one had to be made and could not.
  TextAction* get() const { return CurrentAction(); }

 private:
  std::unique_ptr<TextAction> owned_;
};

// Waits a short while for a key from the console's input handle. Keys typed ahead of it are read
// and dropped.
EFI_STATUS ReadKeyWithTimeout(KeyRecord& key);

// Waits for the next whole key, and leaves the keys behind it waiting. It may run at any level.
EFI_STATUS WaitForKey(KeyRecord& key);

// Drops what was typed so far.
void ResetKeyboard();

}  // namespace vorn::post
