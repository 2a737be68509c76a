// Where the pointer's reports come from, and who hears of them.
#pragma once

#include "platform/base/result.h"
#include "toolkit/core/events.h"
#include "toolkit/core/ref.h"

namespace vorn::toolkit {

struct PointerState {
  Position position;  // In screen pixels.
  bool left = false;
  bool right = false;
  bool middle = false;
  bool wheel_up = false;
  bool wheel_down = false;
};

class CPointerSource {
 public:
  virtual ~CPointerSource() = default;

  // An error when there is nothing new.
  virtual Result<PointerState> ReadState() = 0;
  // Once in every pass of the main loop.
  virtual void Idle() {}
};

// Positions are in screen pixels.
class CPointerListener : public WeakTarget {
 public:
  // True when the view under the pointer used the turn; else it is an Up or Down key.
  virtual bool OnWheel(Position /*at*/, WheelTurn /*turn*/) { return false; }
  virtual void OnMove(Position /*at*/) {}
  virtual void OnLeftDown(Position /*at*/) {}
  virtual void OnLeftUp(Position /*at*/) {}
  virtual void OnRightDown(Position /*at*/) {}
  virtual void OnRightUp(Position /*at*/) {}
  virtual void OnMiddle(Position /*at*/) {}
  virtual void ClearHover() {}
  // A press or a drag in progress ends without a click.
  virtual void CancelCapture() {}

 protected:
  ~CPointerListener() = default;
};

}  // namespace vorn::toolkit
