// Containers whose items the user puts in order by dragging them.
#pragma once

#include "toolkit/containers/drag_layouts.h"
#include "toolkit/containers/scrolling_container.h"
#include "toolkit/core/animation.h"

namespace vorn::toolkit {

class CFlowContainer final : public CFramedContainer {
 public:
  explicit CFlowContainer(CView& parent)
      : CFramedContainer(parent), layout_(content().MakeLayout<CFlowLayout>()) {}

  void ApplyAttributes(AttributeList attributes) override;
  void OnRelease(const PointerEvent& /*event*/) override { layout_.Drop(content()); }
  bool OnKey(KeyAction action) override;

 private:
  CFlowLayout& layout_;
};

// After every release, also that of a plain click, it reports kCommitted with the ItemOrder.
class CStackContainer final : public CScrollingContainer {
 public:
  static constexpr ClassInfo kClassInfo{u"CStackContainer"};

  explicit CStackContainer(CView& parent);

  bool IsKindOf(const ClassInfo& info) const override {
    return &info == &kClassInfo || CScrollingContainer::IsKindOf(info);
  }

  void ApplyAttributes(AttributeList attributes) override;
  // An ItemOrder gives the items their ids, first to last.
  void SetValue(Value value) override;
  // After the items have been rebuilt.
  void ResetLayout();

  void OnRelease(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnMessage(ViewMessage message) override;
  // Along a row, the wheel scrolls it; a column leaves the wheel to the keys it stands for.
  bool OnWheel(WheelTurn turn) override;

 private:
  Axis GetAxis() const override { return layout_.metrics.axis; }
  int32_t GetOverhang() const override { return style().layout.left; }
  std::optional<KeyAction> KeyFor(ViewMessage message) const;
  // Moves the content by up to `distance`, within its bounds. The distance moved.
  int32_t ScrollBy(int32_t distance);
  // While an item is dragged against an end of the window, the content slides under it, so that
  // an item can be taken to a place that lies beyond the window.
  void ScrollUnderDraggedItem(double progress);

  CStackLayout& layout_;
  CAnimation edge_scroll_;
  double edge_progress_ = 0;
  double edge_distance_ = 0;  // Not yet moved: less than a pixel.
};

}  // namespace vorn::toolkit
