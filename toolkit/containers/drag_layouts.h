// Layouts whose items the user puts in order with the pointer. A dragged item changes places with
// a neighbour as soon as it has passed the neighbour's middle.
#pragma once

#include <functional>

#include "toolkit/containers/layouts.h"

namespace vorn::toolkit {

class DragLayout : public ItemLayout {
 public:
  void ChildAdded(CView& view, CView& child) final;
  // A drag's order is not that of the items' arrival, and Drop restores it.
  void RelinkItems(CView& /*view*/) final {}

  bool IsDragging() const;
  // Null when none is.
  CView* DraggedItem() const;
  // Called on every move of the item that is being dragged.
  std::function<void()> on_item_dragged;
  // Snaps the item that was dragged into its slot. The children and the focus take the new order.
  void Drop(CView& view);

 protected:
  struct Room {
    DragMode mode;
    DragRange x;
    DragRange y;
  };

  // Of the visible item with that index in `items_`.
  void SetSlot(size_t index, Position slot, const Room& room);
  // Where an item may be dragged to. If it is too long for the margins, the first one wins.
  static DragRange RangeWithin(int32_t length, int32_t margin, int32_t item_length);

  virtual Axis GetSwapAxis() const = 0;

 private:
  void OnItemMoved(CView& view, CView& item);
  void SwapPastNeighbors(CView& view, CView& item);
  bool SwapPastNeighbor(CView& view, CView& item, Direction direction);

  std::vector<Position> slots_;  // As `items_`.
  const CView* dropping_ = nullptr;
};

// Rows from left to right. An item is dragged anywhere, and changes places within its row.
class CFlowLayout final : public DragLayout {
 public:
  GridMetrics metrics;

 private:
  int32_t Place(CView& view) override;
  Axis GetSwapAxis() const override { return Axis::kHorizontal; }
};

// One row or one column. The view is as long as the items and the start margin on both sides.
class CStackLayout final : public DragLayout {
 public:
  LineMetrics metrics;

 private:
  int32_t Place(CView& view) override;
  void Fit(CView& view) override { ResizeAlong(metrics.axis, view, extent()); }
  Axis GetSwapAxis() const override { return metrics.axis; }
};

}  // namespace vorn::toolkit
