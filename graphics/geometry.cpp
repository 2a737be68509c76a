/*
 * Turns floats into whole pixels and builds, combines and applies affine matrices. All rounding
 * ends in Floor, so its clamp also bounds Ceiling, Round and RoundOut. Rotation and Inverse are
 * products with Translation, and so rely on the right operand being applied first.
 */
#include "graphics/geometry.h"

#include <cmath>
#include <numbers>

namespace vorn::graphics {
namespace {

// Far beyond any bitmap, yet sums and differences of such numbers still fit.
constexpr float kFarthest = 1 << 28;

// The clamp comes before the cast, because casting a float that int32_t can't hold is undefined.
// The cast cuts towards zero: -2.5 becomes -2, which lies above it, so the result is -3.
int32_t Floor(float value) {
  if (!(value > -kFarthest)) value = -kFarthest;  // Not a number ends here too.
  if (value > kFarthest) value = kFarthest;
  const auto whole = static_cast<int32_t>(value);
  return static_cast<float>(whole) > value ? whole - 1 : whole;
}

int32_t Ceiling(float value) { return -Floor(-value); }

// Exactly 0 at right angles, so that a quarter turn keeps pixels whole.
float SnapToZero(double value) { return std::abs(value) < 1e-7 ? 0 : static_cast<float>(value); }

}  // namespace

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int32_t Round(float value) { return Floor(value + 0.5F); }

IntRect Round(const Rect& rect) {
  return {Round(rect.left), Round(rect.top), Round(rect.right), Round(rect.bottom)};
}

IntRect RoundOut(const Rect& rect) {
  return {Floor(rect.left), Floor(rect.top), Ceiling(rect.right), Ceiling(rect.bottom)};
}

Matrix Matrix::Rotation(float degrees, Point pivot) {
  constexpr double kRadiansPerDegree = std::numbers::pi / 180;
  const float sine = SnapToZero(std::sin(degrees * kRadiansPerDegree));
  const float cosine = SnapToZero(std::cos(degrees * kRadiansPerDegree));
  const Matrix turn{.xx = cosine, .xy = -sine, .yx = sine, .yy = cosine};
  // Read from the right: the pivot moves to the origin, the turn happens there, and the pivot
  // moves back.
  return Translation(pivot.x, pivot.y) * turn * Translation(-pivot.x, -pivot.y);
}

Matrix Matrix::operator*(const Matrix& other) const {
  // The other's shift is mapped like a point, which also adds this matrix's own shift.
  const Point shift = Map(Point{other.dx, other.dy});
  return {xx * other.xx + xy * other.yx, xx * other.xy + xy * other.yy, shift.x,
          yx * other.xx + yy * other.yx, yx * other.xy + yy * other.yy, shift.y};
}

Matrix Matrix::Inverse() const {
  const float determinant = xx * yy - xy * yx;
  if (determinant == 0) return {};
  const Matrix linear{.xx = yy / determinant,
                      .xy = -xy / determinant,
                      .yx = -yx / determinant,
                      .yy = xx / determinant};
  // The shift came last, so it is undone first. With scale 2 and dx 10, x = 14 gives (14 - 10) / 2
  // = 2.
  return linear * Translation(-dx, -dy);
}

Point Matrix::Map(Point point) const {
  return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy};
}

Rect Matrix::Map(const Rect& rect) const {
  const Point a = Map(Point{rect.left, rect.top});
  const Point b = Map(Point{rect.right, rect.top});
  const Point c = Map(Point{rect.right, rect.bottom});
  const Point d = Map(Point{rect.left, rect.bottom});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
          std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

// The root of the factor on areas: scaling by 2 and 8 gives 4. A mirroring matrix has a negative
// determinant, hence the absolute value.
float Matrix::LengthScale() const { return std::sqrt(std::abs(xx * yy - xy * yx)); }

}  // namespace vorn::graphics
