// Turns the pointer's reports into presses, clicks, drags and hovers of the view under it.
#pragma once

#include <optional>
#include <vector>

#include "toolkit/core/focus_group.h"
#include "toolkit/core/pointer.h"

namespace vorn::toolkit {

class CPointerRouter final : public CPointerListener {
 public:
  static CPointerRouter& GetInstance();
  CPointerRouter();

  // The tree in which the view under the pointer is looked for.
  CView* GetRoot() const { return roots_.empty() ? nullptr : roots_.back().get(); }
  void PushRoot(CView& root) { roots_.emplace_back(&root); }
  void ResetRoots() { roots_.clear(); }

  // The application's main one.
  CFocusGroup& focus_group() { return focus_group_; }

  void OnMove(Position at) override;
  void OnLeftDown(Position at) override;
  void OnLeftUp(Position at) override;
  void OnRightDown(Position at) override;
  void OnRightUp(Position at) override;
  void OnMiddle(Position at) override;
  bool OnWheel(Position at, WheelTurn turn) override;
  void ClearHover() override { hovered_ = nullptr; }
  void CancelCapture() override;

 private:
  Ref<CView> HitTest(Position at) const;

  std::vector<Weak<CView>> roots_;
  Weak<CView> pressed_;
  Weak<CView> hovered_;
  std::optional<Position> press_position_;  // None once the pointer has moved.
  CFocusGroup focus_group_;
};

}  // namespace vorn::toolkit
