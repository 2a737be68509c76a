/*
 * Stores coverage and blurs, styles and multiplies it. Blurred copies the shape into a larger
 * mask, runs two box filters through a scratch mask, then combines the result with the sharp shape
 * as the style asks. Failed allocations show as empty masks, which it checks before touching rows.
 */
#include "graphics/mask.h"

#include <new>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/pixel_rows.h"

namespace vorn::graphics {
namespace {

constexpr int32_t kWidestBlur = 100;

// Divides a sum over the window by the window's length, without dividing.
class Average {
 public:
  // The reciprocal is a fraction with 23 bits. A sum is at most 255 times the window, so the
  // product stays below 2^31 and fits. For radius 1 it is 2796202, and a sum of 765 gives 255
  // after rounding.
  explicit Average(int32_t radius) : reciprocal_((1U << kShift) / (2 * radius + 1)) {}
  uint8_t operator()(uint32_t sum) const {
    return static_cast<uint8_t>((sum * reciprocal_ + (1U << (kShift - 1))) >> kShift);
  }

 private:
  static constexpr int kShift = 23;
  uint32_t reciprocal_;
};

// Keeps a running sum, so the cost doesn't grow with the radius; pixels past either end count as
// 0. The row must hold at least `radius` pixels, which the margin added by Blurred ensures.
void BlurAcross(const Mask& from, const Mask& to, int32_t radius) {
  const IntRect& bounds = from.bounds();
  const int32_t width = bounds.width();
  const Average average(radius);
  for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
    const auto in = from.Row(bounds.left, y);
    const auto out = to.Row(bounds.left, y);
    uint32_t sum = 0;
    for (int32_t x = 0; x < radius; ++x) sum += in[x];
    for (int32_t x = 0; x < width; ++x) {
      if (x + radius < width) sum += in[x + radius];
      out[x] = average(sum);
      // Leaves only after the output, so the window spans x - radius to x + radius. With radius 1,
      // pixel 0 still counts at x = 1 and is gone at x = 2.
      if (x >= radius) sum -= in[x - radius];
    }
  }
}

// Keeps one running sum per column, so that memory is walked row by row.
void BlurDown(const Mask& from, const Mask& to, int32_t radius) {
  const IntRect& bounds = from.bounds();
  const Average average(radius);
  std::vector<uint32_t> sums(bounds.width());
  const std::vector<uint8_t> outside(sums.size());
  const auto row = [&](int32_t y) -> std::span<const uint8_t> {
    if (y < bounds.top || y >= bounds.bottom) return outside;
    return from.Row(bounds.left, y);
  };
  for (int32_t y = bounds.top - radius; y < bounds.bottom; ++y) {
    const auto entering = row(y + radius);
    const auto leaving = row(y - radius - 1);
    // Rows above the mask only fill the window; the first row overwrites what they leave.
    const auto out = to.Row(bounds.left, std::max(y, bounds.top));
    for (size_t x = 0; x < sums.size(); ++x) {
      // The difference may be negative; unsigned wraparound still leaves the right sum.
      sums[x] += entering[x] - leaving[x];
      out[x] = average(sums[x]);
    }
  }
}

// `inside` is the product of both coverages. Under full shape coverage it equals the blur, so
// kOuter leaves 0 and kSolid gives 255.
uint8_t Styled(BlurStyle style, uint8_t blurred, uint8_t shape) {
  const uint8_t inside = ScaleAlpha(blurred, shape);
  switch (style) {
    case BlurStyle::kSolid: return blurred - inside + shape;
    case BlurStyle::kOuter: return blurred - inside;
    case BlurStyle::kInner: return inside;
    default: return blurred;
  }
}

// Hands `change` the two masks' values at every pixel of the second, which lies within the first.
template <typename Change>
void Overlay(const Mask& mask, const Mask& other, Change change) {
  const IntRect& area = other.bounds();
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const auto from = other.Row(area.left, y);
    const auto to = mask.Row(area.left, y);
    for (size_t x = 0; x < from.size(); ++x) change(to[x], from[x]);
  }
}

}  // namespace

Mask::Mask(const IntRect& bounds) {
  if (bounds.IsEmpty()) return;
  const size_t size = static_cast<size_t>(bounds.width()) * bounds.height();
  if (size <= Bitmap::kMaxPixels) coverage_.reset(new (std::nothrow) uint8_t[size]());
  // Set only once there is storage, so a mask without it also has empty bounds and loops over its
  // rows don't run.
  if (coverage_) bounds_ = bounds;
}

int32_t Mask::ReachOf(const Blur& blur) { return std::clamp(blur.radius, 0, kWidestBlur); }

Mask Mask::Blurred(const Blur& blur) const {
  if (empty()) return {};
  const int32_t reach = ReachOf(blur);
  Mask blurred(bounds_.Grown(reach));
  const Mask between(bounds_.Grown(reach));
  if (blurred.empty() || between.empty()) return {};
  Overlay(blurred, *this, [](uint8_t& to, uint8_t shape) { to = shape; });

  // Two box filters in a row fall off smoothly enough for a shadow.
  for (const int32_t radius : {reach / 2, reach - reach / 2}) {
    // The two radii add up to the margin: 5 splits into 2 and 3. A reach of 1 splits into 0 and 1,
    // and a window of one pixel would change nothing.
    if (radius == 0) continue;
    // The passes alternate between two masks, since each still needs input pixels that writing in
    // place would have replaced.
    BlurAcross(blurred, between, radius);
    BlurDown(between, blurred, radius);
  }

  if (blur.style == BlurStyle::kNormal) return blurred;
  // Visiting only the shape's bounds is enough for kSolid and kOuter: beyond them the shape is 0
  // and both equal the plain blur.
  Overlay(blurred, *this, [&](uint8_t& to, uint8_t shape) { to = Styled(blur.style, to, shape); });
  if (blur.style != BlurStyle::kInner) return blurred;

  // Inside the shape the margin has no use, so the result is cropped to the original bounds.
  Mask inner(bounds_);
  for (int32_t y = inner.bounds_.top; y < inner.bounds_.bottom; ++y) {
    std::copy_n(blurred.Row(bounds_.left, y).begin(), bounds_.width(),
                inner.Row(bounds_.left, y).begin());
  }
  return inner;
}

void Mask::Multiply(const Mask& other) {
  // The roles are swapped here: the other is the larger mask and is only read, while this one is
  // written.
  Overlay(other, *this, [](uint8_t its, uint8_t& mine) { mine = ScaleAlpha(mine, its); });
}

}  // namespace vorn::graphics
