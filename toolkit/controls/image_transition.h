// A picture that changes into the next with a short animation. A click reports kCommitted.
#pragma once

#include "toolkit/controls/reactive_control.h"

namespace vorn::toolkit {

enum class TransitionMode : uint32_t {
  kSlide = 0,  // In from the right, while the old picture fades.
  kWiden = 1,  // From the left edge.
};

class CImageTransition : public CReactiveControl {
 public:
  explicit CImageTransition(CView& parent);

  CView& picture_view() const { return picture_; }
  CView& fading_view() const { return fading_; }

  // Another image of the normal face's set.
  void SetImageId(uint16_t id);
  // For the next Start.
  void SetMode(TransitionMode mode) { next_mode_ = mode; }
  void Start();

  void ApplyAttributes(AttributeList attributes) override;
  void UpdateStateStyle() override;
  CView* GetContentView() override { return &view(); }

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnTransitionStep(double progress);
  void OnTransitionFinished();

  CView& picture_;
  CView& fading_;  // The picture before; it lies on top.
  CAnimation animation_;
  TransitionMode mode_ = TransitionMode::kSlide;
  TransitionMode next_mode_ = TransitionMode::kSlide;
};

}  // namespace vorn::toolkit
