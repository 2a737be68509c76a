// What a control tells its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

#include "platform/protocols/key_action.h"
#include "toolkit/text/typed_value.h"

namespace vorn::toolkit {

// Whatever a control stands for. The toolkit only hands it back; the owner's class derives from it.
class ControlOwner {
 protected:
  ControlOwner() = default;
  ~ControlOwner() = default;
};

// The codes share their numbers with KeyAction: a key that a page could not use, or that is typed
// into a password field, is reported under its action's number. So Esc on a page is kCancelled.
enum class EventCode : uint32_t {
  kRowFocus = 3,   // No value when the focus enters a combo list, kRowFocusLeft when it leaves.
  kCommitted = 9,  // Activated, or a new value.
  kErased = 12,    // Backspace in a password field.
  kCancelled = 13,
  kTick = 23,  // No value for a page's timer; kPopupOpened or kPopupClosed from an editor.
  kFocusGained = 26,
  kFocusLost = 27,
  kPointerEntered = 28,
  kPointerLeft = 29,
  kFocusMoved = 30,  // The value is the owner of the control that has the focus now.
  kEditing = 31,
  kLabelClicked = 32,
};

constexpr EventCode EventCodeOf(KeyAction action) { return static_cast<EventCode>(action); }

// Numbers that come with an event.
inline constexpr uint64_t kRowFocusLeft = 3;
inline constexpr uint64_t kPopupOpened = 3001;
inline constexpr uint64_t kPopupClosed = 3002;
inline constexpr uint64_t kValueButtonRemove = 0;
inline constexpr uint64_t kValueButtonOpen = 3;

// A key that a page had no use for. The owner may claim it.
struct UnusedKey {
  bool handled = false;
};

// A character on its way into a password field. The owner may change or refuse it.
struct TypedCharacter {
  static constexpr char16_t kRefused = 0x2000;

  char16_t character = 0;
};

// A number is an index, a position or an edited number (a negative one in two's complement). Texts
// last until the callback returns, whatever it does to the control.
using EventValue = std::variant<std::monostate, uint64_t, std::u16string_view, EFI_TIME, ItemOrder,
                                ControlOwner*, UnusedKey, TypedCharacter>;

struct ControlEvent {
  EventCode code;
  EventValue value = {};

  bool HasValue() const { return !std::holds_alternative<std::monostate>(value); }

  // Null when the value is of another type.
  template <typename T>
  T* As() {
    return std::get_if<T>(&value);
  }
  template <typename T>
  const T* As() const {
    return std::get_if<T>(&value);
  }
};

// The owner is null when the control has none. The callback may destroy the control.
using ControlCallback = std::function<void(ControlOwner* owner, ControlEvent& event)>;

}  // namespace vorn::toolkit
