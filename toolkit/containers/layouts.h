// The layouts of lists, trees and rows.
#pragma once

#include <vector>

#include "toolkit/containers/axis.h"

namespace vorn::toolkit {

// Keeps the children in an order of its own, at first that of their arrival. So an item can be
// brought to the front, to show its pop-up over its neighbours, and still keep its place.
class ItemLayout : public CLayout {
 public:
  void Relayout(CView& view) final;
  void ChildAdded(CView& view, CView& /*child*/) override { view.Relayout(); }
  void ChildRemoved(CView& view, CView& child) override;
  void RelinkItems(CView& view) override;

  const std::vector<CView*>& items() const { return items_; }
  // The length that the items and their margins took when they were last placed.
  int32_t extent() const { return extent_; }

  // From now on the view and its parent, a control's inner frame, are as high as the extent.
  void FitHeightToExtent() { fits_height_ = true; }

 protected:
  // Returns the extent.
  virtual int32_t Place(CView& view) = 0;
  // Sizes the view to what was placed.
  virtual void Fit(CView& view);

  std::vector<CView*> items_;

 private:
  void AdoptNewChildren(const CView& view);

  int32_t extent_ = 0;
  bool fits_height_ = false;
};

// Of one row or one column.
struct LineMetrics {
  Axis axis = Axis::kHorizontal;
  int32_t start = 0;
  int32_t spacing = 0;
};

// Of rows below one another.
struct GridMetrics {
  int32_t left = 0;
  int32_t top = 0;
  int32_t gap_x = 0;
  int32_t gap_y = 0;
};

// One row or one column of the visible children. The other coordinate is theirs.
class CListLayout : public ItemLayout {
 public:
  explicit CListLayout(Axis axis) : metrics{.axis = axis} {}

  LineMetrics metrics;

 private:
  int32_t Place(CView& view) override;
};

// A node's title and its visible children, in one indented column.
class CTreeLayout final : public ItemLayout {
 public:
  static constexpr int32_t kIndent = 20;

  GridMetrics metrics;

 private:
  int32_t Place(CView& view) override;
};

// Puts each child on the first free spot. Layout-exempt children stay, and are in the way.
class CDateTimeLayout final : public ItemLayout {
 public:
  enum class Corner : uint8_t {
    kTopLeft,
    kBottomRight,  // The last child is placed first.
  };

  GridMetrics metrics;
  Corner start_corner = Corner::kTopLeft;

 private:
  int32_t Place(CView& view) override;
  Position FindSpot(const CView& view, const CView& child,
                    const std::vector<const CView*>& obstacles) const;
  int32_t MeasureHeight() const;
};

}  // namespace vorn::toolkit
