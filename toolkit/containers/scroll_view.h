// A window onto a larger content view, which the user can drag and fling.
#pragma once

#include "toolkit/containers/axis.h"
#include "toolkit/core/drag.h"
#include "toolkit/core/element.h"

namespace vorn::toolkit {

class CScrollView final : public CElement {
 public:
  // With DragMode::kVertical it shows a scroll bar while the content is higher than the window.
  CScrollView(CView& parent, DragMode mode);

  // From now on a bar along that axis shows while the content is longer than the window there, so
  // that what lies beyond the window is never a secret. It replaces the bar there was.
  void ShowBarAlong(Axis axis);

  CView& content() const { return content_; }
  // Null when this scroll view never has one.
  const CView* scroll_bar() const { return scroll_bar_; }
  void StopFling() { fling_.Stop(); }

  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnWidthChanged() override { UpdateBounds(); }
  void OnHeightChanged() override { UpdateBounds(); }
  void OnMessage(ViewMessage message) override;

 private:
  void OnContentResized();
  void UpdateBounds();
  void PlaceScrollBar();

  // A view of its own, so that scrolling moves pictures and renders none.
  CView* scroll_bar_;
  Axis bar_axis_ = Axis::kVertical;
  CView& content_;
  CFlingAnimation fling_;
};

}  // namespace vorn::toolkit
