// A window onto a larger content view, which the user can drag and fling.
#pragma once

#include "toolkit/core/drag.h"
#include "toolkit/core/element.h"

namespace vorn::toolkit {

class CScrollView final : public CElement {
 public:
  // With DragMode::kVertical it shows a scroll bar while the content is higher than the window.
  CScrollView(CView& parent, DragMode mode);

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
  CView& content_;
  CFlingAnimation fling_;
};

}  // namespace vorn::toolkit
