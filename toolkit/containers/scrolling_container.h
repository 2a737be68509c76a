// A container whose items lie in one row or column inside a scroll view.
#pragma once

#include "toolkit/containers/container.h"
#include "toolkit/containers/scroll_view.h"

namespace vorn::toolkit {

class CScrollingContainer : public CContainer {
 public:
  CView& content() const final { return scroll_view_.content(); }
  CScrollView& scroll_view() const { return scroll_view_; }

  // At once.
  void ScrollToOrigin();
  // Ends a slide or a fling, so that a position given to the content stays.
  void StopScrolling();

  void OnWidthChanged() override { FitWindow(Axis::kHorizontal); }
  void OnHeightChanged() override { FitWindow(Axis::kVertical); }

 protected:
  CScrollingContainer(CView& parent, DragMode drag_mode);

  // The one that the items are lined up along.
  virtual Axis GetAxis() const = 0;
  // How far the window reaches beyond the container across that axis.
  virtual int32_t GetOverhang() const { return 0; }
  void FitWindow(Axis axis);

  // The edge of the window that the item sticks out of; if both, the one in that direction.
  std::optional<ScrollEdge> FindCrossedEdge(const CView& item, Direction direction) const;
  // Slides the content until the item lies at that edge of the window.
  void SlideToEdge(const CView& item, ScrollEdge edge, int32_t offset);
  // Slides the item's line into the window, if need be, and focuses the item. False for null.
  bool RevealAndFocus(CView* item, Direction direction);
  // The first and the last control of the whole screen.
  bool FocusFirstOfAll();
  bool FocusLastOfAll();

 private:
  // The content's child that holds the item: a row's band reaches past the control in it that
  // takes the focus, and what comes into the window is the whole row.
  const CView& LineOf(const CView& item) const;

  CScrollView& scroll_view_;
};

}  // namespace vorn::toolkit
