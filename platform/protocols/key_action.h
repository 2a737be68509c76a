// What a key or a pointer gesture means. The key-action and mouse-action hooks, which a board may
// extend, give these codes to the text console and to the graphical toolkit alike.
#pragma once

#include <cstdint>

namespace vorn {

enum class KeyAction : uint32_t {
  kNone = 0,
  kLeft = 1,
  kRight = 2,
  kUp = 3,
  kDown = 4,
  kPageUp = 5,
  kPageDown = 6,
  kTab = 7,
  kShiftTab = 8,
  kEnter = 9,
  kPlus = 10,
  kMinus = 11,
  kBackspace = 12,
  kEscape = 13,
  kLetter = 14,
  kDigit = 15,
  kHelpUp = 16,
  kHelpDown = 17,
  kHome = 18,
  kEnd = 19,
  kPointerMove = 20,
  kPointerDown = 21,
  kPointerUp = 22,
  kSpace = 24,
};

}  // namespace vorn
