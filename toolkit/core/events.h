// What views and their controllers are told.
#pragma once

#include <cstdint>

#include "platform/base/flags.h"
#include "platform/protocols/key_action.h"

namespace vorn::toolkit {

class CView;

struct Position {
  constexpr bool operator==(const Position&) const = default;

  int32_t x = 0;
  int32_t y = 0;
};

struct PointerEvent {
  // Relative to the view that first received the event, also after it has bubbled.
  int32_t x = 0;
  int32_t y = 0;
  // The view under the pointer, which may be null; in OnLeave, the view that was left.
  CView* hit = nullptr;
};

// How controls talk to the containers around them.
enum class ViewMessage : uint32_t {
  kLayoutChanged = 3,
  kLeft = 0x9006,
  kRight = 0x9007,
  kUp = 0x9008,
  kDown = 0x9009,
  kShowFocusedItem = 0x900C,
  kTab = 0x900D,
  kCollapse = 0x900E,
  kExpand = 0x900F,
  kPageUp = 0x9010,
  kPageDown = 0x9011,
  kHome = 0x9012,
  kEnd = 0x9013,
  kFocusGained = 0x10001,
  kFocusLost = 0x10002,
  kPointerEntered = 0x10003,
  kPointerLeft = 0x10004,
  kContentChanged = 0x10009,
};

// Away from the user scrolls down, or to the right.
enum class WheelTurn : uint8_t { kUp, kDown };

// What a view's listeners can ask to hear of.
enum class ViewChange : uint8_t {
  kX = 1,
  kY = 2,
  kWidth = 4,
  kHeight = 8,
  kRenderRequested = 16,
  kBroughtToFront = kX | kRenderRequested,
};

using ViewChanges = Flags<ViewChange>;

}  // namespace vorn::toolkit
