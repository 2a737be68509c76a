// Rows and columns are the same thing turned by a quarter, so containers speak of an axis.
#pragma once

#include "toolkit/controls/control.h"
#include "toolkit/core/shared_state.h"

namespace vorn::toolkit {

// The values are those of AttributeId::kLayoutDirection.
using Axis = ScrollAxis;

enum class Direction : uint8_t { kBackward, kForward };

constexpr Axis Across(Axis axis) {
  return axis == Axis::kVertical ? Axis::kHorizontal : Axis::kVertical;
}

// Left and Up go backward, Right and Down forward.
constexpr std::optional<Direction> DirectionOf(KeyAction action) {
  if (action == KeyAction::kLeft || action == KeyAction::kUp) return Direction::kBackward;
  if (action == KeyAction::kRight || action == KeyAction::kDown) return Direction::kForward;
  return std::nullopt;
}

inline int32_t PositionAlong(Axis axis, const CView& view) {
  return axis == Axis::kVertical ? view.GetY() : view.GetX();
}

inline int32_t LengthAlong(Axis axis, const CView& view) {
  return axis == Axis::kVertical ? view.GetHeight() : view.GetWidth();
}

// In screen pixels.
inline int32_t StartAlong(Axis axis, const CView& view) {
  return axis == Axis::kVertical ? view.GetAbsY() : view.GetAbsX();
}

inline int32_t EndAlong(Axis axis, const CView& view) {
  return StartAlong(axis, view) + LengthAlong(axis, view);
}

inline int32_t ScaledAlong(Axis axis, int32_t length) {
  return axis == Axis::kVertical ? ScaledY(length) : ScaledX(length);
}

// These leave a view alone that is right as it is, which spares a repaint and its listeners.
inline void MoveAlong(Axis axis, CView& view, int32_t position) {
  if (PositionAlong(axis, view) == position) return;
  axis == Axis::kVertical ? view.SetY(position) : view.SetX(position);
}

inline void MoveTo(CView& view, Position position) {
  MoveAlong(Axis::kHorizontal, view, position.x);
  MoveAlong(Axis::kVertical, view, position.y);
}

inline void ResizeAlong(Axis axis, CView& view, int32_t length) {
  if (LengthAlong(axis, view) == length) return;
  axis == Axis::kVertical ? view.SetHeight(length) : view.SetWidth(length);
}

}  // namespace vorn::toolkit
