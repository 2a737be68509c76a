// An element with a painted frame, an inner view for its parts, and a choice of drag behaviours.
#pragma once

#include "resources/theme/palette.h"
#include "toolkit/core/drag.h"
#include "toolkit/core/element.h"

namespace vorn::toolkit {

enum class DragBehavior : uint8_t { kNone, kTrack, kResize, kFling };

class CStyledElement : public CElement {
 public:
  explicit CStyledElement(CView& parent);

  // The view's Shadow, Border and Fill say which parts of the frame are painted.
  struct Frame {
    graphics::Color fill = theme::kPlainFrameFill;
    graphics::Color border = theme::kPlainFrameBorder;
    graphics::Color shadow = graphics::kBlack;
    int32_t corner_radius = 5;
    int32_t margin = 10;  // From the view's edges.

    bool operator==(const Frame&) const = default;
  };

  const Frame& frame() const { return frame_; }
  void SetFrame(const Frame& frame);
  // A colour of 0 leaves the present one.
  void SetFrameColors(graphics::Color border, graphics::Color fill);

  // It clips, and follows the view's size less the inset on each side.
  CView& inner_frame() const { return inner_frame_; }
  Position inset() const { return inset_; }

  DragBehavior GetDragBehavior() const { return drag_behavior_; }
  void SetDragBehavior(DragBehavior behavior) { drag_behavior_ = behavior; }
  CDragTracker& drag_tracker() { return drag_tracker_; }
  CDragResizer& drag_resizer() { return drag_resizer_; }
  CFlingAnimation& fling() { return fling_; }

  void Paint(graphics::Canvas& canvas) override;
  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CStyledElement(CView& parent, Position inset, const Frame& frame);

 private:
  Position inset_;
  Frame frame_;
  CView& inner_frame_;
  DragBehavior drag_behavior_ = DragBehavior::kNone;
  CDragTracker drag_tracker_{&view()};
  CDragResizer drag_resizer_{&view()};
  CFlingAnimation fling_{view(), DragMode::kBoth};
};

}  // namespace vorn::toolkit
