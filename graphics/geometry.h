// Points, rectangles and the affine matrix. The y axis points down.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vorn::graphics {

struct Point {
  float x = 0;
  float y = 0;
};

// The right and bottom edges are outside the rectangle.
template <typename T>
struct BasicRect {
  T left = 0;
  T top = 0;
  T right = 0;
  T bottom = 0;

  template <typename U>
  static constexpr BasicRect FromSize(U x, U y, U width, U height) {
    return {T(x), T(y), T(x) + T(width), T(y) + T(height)};
  }

  constexpr T width() const { return right - left; }
  constexpr T height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }

  // The common part, which may be empty.
  constexpr BasicRect Intersection(const BasicRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

  constexpr bool Intersects(const BasicRect& other) const { return !Intersection(other).IsEmpty(); }

  constexpr bool Contains(const BasicRect& other) const { return Intersection(other) == other; }

  // Becomes the common part; without one it stays as it is and returns false.
  constexpr bool Intersect(const BasicRect& other) {
    const BasicRect common = Intersection(other);
    if (common.IsEmpty()) return false;
    *this = common;
    return true;
  }

  // Grows to cover the other. An empty rectangle counts for nothing.
  constexpr void Join(const BasicRect& other) {
    if (other.IsEmpty()) return;
    *this = IsEmpty() ? other
                      : BasicRect{std::min(left, other.left), std::min(top, other.top),
                                  std::max(right, other.right), std::max(bottom, other.bottom)};
  }

  constexpr BasicRect Grown(T margin) const {
    return {left - margin, top - margin, right + margin, bottom + margin};
  }

  constexpr BasicRect Offset(T dx, T dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }

  constexpr bool operator==(const BasicRect&) const = default;
};

using Rect = BasicRect<float>;
using IntRect = BasicRect<int32_t>;

constexpr Rect ToRect(const IntRect& rect) {
  return Rect::FromSize(rect.left, rect.top, rect.width(), rect.height());
}

// To whole pixels: the smallest rectangle that covers it, or each edge to the nearest.
IntRect RoundOut(const Rect& rect);
IntRect Round(const Rect& rect);
int32_t Round(float value);

// x' = xx * x + xy * y + dx, y' = yx * x + yy * y + dy.
struct Matrix {
  float xx = 1, xy = 0, dx = 0;
  float yx = 0, yy = 1, dy = 0;

  static constexpr Matrix Scaling(float x, float y) { return {.xx = x, .yy = y}; }
  static constexpr Matrix Translation(float x, float y) { return {.dx = x, .dy = y}; }
  // Clockwise on the screen.
  static Matrix Rotation(float degrees, Point pivot);

  // First the other, then this.
  Matrix operator*(const Matrix& other) const;
  // Of a matrix that flattens everything, the identity.
  Matrix Inverse() const;

  Point Map(Point point) const;
  // The bounding box of the mapped corners.
  Rect Map(const Rect& rect) const;

  // The factor on lengths, averaged over both axes.
  float LengthScale() const;
  bool KeepsAxes() const { return xy == 0 && yx == 0 && xx > 0 && yy > 0; }
};

}  // namespace vorn::graphics
