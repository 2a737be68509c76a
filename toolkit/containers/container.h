// What the containers have in common: how they move the focus among their items, and how they
// tell those around them where it is.
#pragma once

#include "toolkit/containers/layouts.h"

namespace vorn::toolkit {

class CContainer : public CControl {
 public:
  // Where the items go.
  virtual CView& content() const = 0;
  CView* GetContentView() final { return &content(); }

  void ApplyAttributes(AttributeList attributes) override;

 protected:
  using CControl::CControl;

  void PassUp(ViewMessage message) { view().SendMessageToAncestor(message); }

  // The answer to kFocusGained: the sender becomes the active child, and this container takes its
  // place for the next one up. So active children lead from every container down to the focus.
  void NoteFocusGained();
  // The same for containers that can mark the active control (AttributeId::kTrackActive).
  void TrackFocusGained();

  // The answer to kLayoutChanged: an item has closed a pop-up, for which it and all around it were
  // brought to the front.
  void RestoreSiblingOrder();

  // The nearest view that can take the focus before or after the active child; without one, the
  // same as FindFromOutside.
  CView* FindNeighbor(Direction direction) const;
  // Going forward, the first such view; going backward, the last.
  CView* FindFromOutside(Direction direction) const;

  // Both say whether there was somewhere to go.
  bool FocusNeighbor(Direction direction);
  bool FocusNeighborOrWrap(Direction direction);

  // The layout attributes in screen pixels.
  LineMetrics GetLineMetrics(Axis axis) const;
  GridMetrics GetGridMetrics() const;
  // Nothing when the attribute names neither axis.
  std::optional<Axis> GetLayoutAxis() const;
};

// A container whose content view fills its inner frame.
class CFramedContainer : public CContainer {
 public:
  CView& content() const final { return content_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  explicit CFramedContainer(CView& parent)
      : CContainer(parent), content_(inner_frame().AddChild()) {}

  // Lays the content out. With AutoHeight, the container follows the layout's extent from now on.
  void RelayoutAndFit(ItemLayout& layout);

 private:
  CView& content_;
  bool follows_extent_ = false;
};

// False for null.
bool Focus(CView* view);

}  // namespace vorn::toolkit
