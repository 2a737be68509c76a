/*
 * Paints a frame of shadow, fill and border behind an inner view that holds the parts, and sends
 * presses and releases to the drag helper chosen by the drag behaviour. The inner view is sized
 * from the outer one whenever that changes, by a rule that depends on whether the outer view
 * follows its children. Frame changes go through SetFrame, which asks for a repaint.
 */
#include "toolkit/controls/styled_element.h"

#include "graphics/canvas.h"

namespace vorn::toolkit {
namespace {

constexpr Position kDefaultInset = {30, 30};
constexpr float kBorderWidth = 1;
constexpr int32_t kShadowClearance = 2;  // Keeps the blur inside the view.

// A view that follows its children must get the inner frame's far edge back as its own size.
// Anything else would have the two resize each other without end.
int32_t InnerLength(int32_t length, int32_t inset, int32_t offset, bool follows_children) {
  // With a length of 100 and an inset and offset of 30, a fixed view gives its inner frame 40. A
  // view that follows its children gives it 70, so that the far edge, 30 + 70, is 100 again and
  // the resizing stops.
  return length - (follows_children ? offset : 2 * inset);
}

}  // namespace

CStyledElement::CStyledElement(CView& parent) : CStyledElement(parent, kDefaultInset, Frame()) {}

CStyledElement::CStyledElement(CView& parent, Position inset, const Frame& frame)
    : CElement(parent), inset_(inset), frame_(frame), inner_frame_(view().AddChild()) {
  view().SetDrawsContent(true);
  inner_frame_.SetClip(true);
  inner_frame_.SetPosition(inset);
}

void CStyledElement::SetFrame(const Frame& frame) {
  // An equal frame causes no repaint.
  if (frame == frame_) return;
  frame_ = frame;
  view().MarkDirty();
}

void CStyledElement::SetFrameColors(graphics::Color border, graphics::Color fill) {
  Frame frame = frame_;
  if (border) frame.border = border;
  if (fill) frame.fill = fill;
  SetFrame(frame);
}

void CStyledElement::Paint(graphics::Canvas& canvas) {
  // A view of 100 by 60 with a margin of 10 paints its frame from 10, 10 to 90, 50. The margin is
  // the room for the shadow.
  const auto bounds = graphics::Rect::FromSize(0, 0, view().GetWidth(), view().GetHeight())
                          .Grown(static_cast<float>(-frame_.margin));
  const auto draw = [&](float inset, const graphics::Paint& paint) {
    if (frame_.corner_radius > 0) {
      // The radius shrinks with the inset, so the border's corners stay concentric with the
      // fill's.
      const float radius = static_cast<float>(frame_.corner_radius) - inset;
      canvas.DrawRoundRect(bounds.Grown(-inset), radius, paint);
    } else {
      canvas.DrawRect(bounds.Grown(-inset), paint);
    }
  };
  // A margin of 10 gives a blur of 8. A margin of 2 or less leaves no room, and no shadow is
  // drawn.
  if (view().HasShadow() && frame_.margin > kShadowClearance) {
    draw(0, {.color = frame_.shadow,
             .blur = {frame_.margin - kShadowClearance, graphics::BlurStyle::kOuter}});
  }
  if (view().HasFill()) draw(0, {.color = frame_.fill});
  // On the fill's outermost pixels, where it is sharp.
  if (view().HasBorder()) {
    // A stroke is centred on its path, so half its width inwards puts it wholly inside the fill's
    // edge.
    draw(kBorderWidth / 2, {.color = frame_.border,
                            .style = graphics::PaintStyle::kStroke,
                            .stroke_width = kBorderWidth});
  }
}

void CStyledElement::OnPress(const PointerEvent& event) {
  switch (drag_behavior_) {
    case DragBehavior::kTrack:
      view().BringToFront();
      drag_tracker_.Begin();
      break;
    case DragBehavior::kResize: drag_resizer_.Begin(); break;
    case DragBehavior::kFling: fling_.Begin(); break;
    case DragBehavior::kNone: CElement::OnPress(event); break;
  }
}

void CStyledElement::OnRelease(const PointerEvent& event) {
  switch (drag_behavior_) {
    case DragBehavior::kTrack:
      // Tracking ends before the element hears of the release. Resizing and flinging keep the
      // release to themselves.
      drag_tracker_.End();
      CElement::OnRelease(event);
      break;
    case DragBehavior::kResize: drag_resizer_.End(); break;
    case DragBehavior::kFling: fling_.End(); break;
    case DragBehavior::kNone: CElement::OnRelease(event); break;
  }
}

void CStyledElement::OnWidthChanged() {
  inner_frame_.SetWidth(InnerLength(view().GetWidth(), inset_.x, inner_frame_.GetX(),
                                    view().GetAutoWidth() || view().GetAutoSize()));
}

void CStyledElement::OnHeightChanged() {
  inner_frame_.SetHeight(InnerLength(view().GetHeight(), inset_.y, inner_frame_.GetY(),
                                     view().GetAutoHeight() || view().GetAutoSize()));
}

}  // namespace vorn::toolkit
