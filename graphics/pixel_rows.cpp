#include "graphics/pixel_rows.h"

#include <array>
#include <cstring>

namespace vorn::graphics {
namespace {

// Two pixels in one word, to be tested or moved together.
using Pair [[gnu::aligned(4), gnu::may_alias]] = uint64_t;
constexpr uint64_t kPairAlphas = 0xFF000000FF000000;
constexpr size_t kGroup = 4;

struct Group {
  static Group At(const Pixel* pixels) {
    const auto* pairs = reinterpret_cast<const Pair*>(pixels);
    return {pairs[0], pairs[1]};
  }

  static Group Of(Pixel pixel) {
    const uint64_t pair = uint64_t{pixel} << 32 | pixel;
    return {pair, pair};
  }

  void StoreAt(Pixel* pixels) const {
    auto* pairs = reinterpret_cast<Pair*>(pixels);
    pairs[0] = first;
    pairs[1] = second;
  }

  bool operator==(Group other) const {
    return ((first ^ other.first) | (second ^ other.second)) == 0;
  }
  // Both are this one, tested with one branch.
  bool BothEqual(Group a, Group b) const {
    return ((a.first ^ first) | (a.second ^ second) | (b.first ^ first) | (b.second ^ second)) == 0;
  }
  bool IsTransparent() const { return (first | second) == 0; }
  bool IsOpaque() const { return (first & second & kPairAlphas) == kPairAlphas; }

  uint64_t first;
  uint64_t second;
};

// Pixels scaled by each factor, the last one at each remembered: antialiased edges and text take
// only a few values, in a colour and over a background that rarely change, so this spares most
// multiplications. A zeroed entry is right, for black scales to black.
class ScaleMemo {
 public:
  Pixel operator()(Pixel pixel, uint8_t factor) {
    Entry& entry = entries_[factor];
    if (entry.pixel != pixel) entry = {pixel, ScalePixel(pixel, factor)};
    return entry.scaled;
  }

 private:
  struct Entry {
    Pixel pixel;
    Pixel scaled;
  };
  std::array<Entry, kOpaqueAlpha + 1> entries_{};
};

// What shows through a pixel of some alpha.
ScaleMemo& SharedShowThrough() {
  static ScaleMemo memo;
  return memo;
}

// A glyph's colour at the coverage of each of its pixels.
ScaleMemo& SharedCoverage() {
  static ScaleMemo memo;
  return memo;
}

// Over one pixel, whatever it is.
void BlendPixel(Pixel& below, Pixel above, ScaleMemo& show_through) {
  below = above + show_through(below, kOpaqueAlpha - AlphaOf(above));
}

// Flat colour over flat colour is the usual case, so the last result is nearly always the next.
class RepeatingBlend {
 public:
  explicit RepeatingBlend(uint8_t alpha = kOpaqueAlpha) : alpha_(alpha) {}

  void operator()(Pixel& to, Pixel from) {
    if (from != from_ || to != to_) {
      from_ = from;
      to_ = to;
      result_ = to;
      BlendPixel(result_, alpha_ == kOpaqueAlpha ? from : ScalePixel(from, alpha_), show_through_);
    }
    to = result_;
  }

 private:
  ScaleMemo& show_through_ = SharedShowThrough();
  uint8_t alpha_;
  Pixel from_ = kTransparent;
  Pixel to_ = kTransparent;
  Pixel result_ = kTransparent;
};

}  // namespace

void SetPixels(std::span<Pixel> to, Pixel pixel) {
  // Only stored, a vector costs the emulated processor what two words do, and a real one half.
  using Quad [[gnu::vector_size(16), gnu::aligned(4), gnu::may_alias]] = Pixel;
  const Quad quad = {pixel, pixel, pixel, pixel};
  Pixel* const pixels = to.data();
  size_t i = 0;
#pragma GCC unroll 4
  for (; i + kGroup <= to.size(); i += kGroup) *reinterpret_cast<Quad*>(pixels + i) = quad;
  for (; i < to.size(); ++i) pixels[i] = pixel;
}

void CopyPixels(std::span<Pixel> to, std::span<const Pixel> from) {
  std::memmove(to.data(), from.data(), to.size_bytes());
}

void BlendSolid(std::span<Pixel> to, Pixel pixel) {
  if (pixel == kTransparent) return;
  if (AlphaOf(pixel) == kOpaqueAlpha) return SetPixels(to, pixel);
  // Panels lie on flat colour, so one blend serves as long as the colour below stays the same.
  Pixel* next = to.data();
  for (const Pixel* const end = next + to.size(); next != end;) {
    const Pixel below = *next;
    const Pixel blended = SourceOver(pixel, below);
    const Group same = Group::Of(below);
    const Group result = Group::Of(blended);
    for (size_t pairs = (end - next) / (2 * kGroup); pairs > 0; --pairs) {
      if (!same.BothEqual(Group::At(next), Group::At(next + kGroup))) break;
      result.StoreAt(next);
      result.StoreAt(next + kGroup);
      next += 2 * kGroup;
    }
    for (size_t groups = (end - next) / kGroup; groups > 0; --groups) {
      if (Group::At(next) != same) break;
      result.StoreAt(next);
      next += kGroup;
    }
    while (next != end && *next == below) *next++ = blended;
  }
}

void BlendSolid(std::span<Pixel> to, Pixel pixel, std::span<const uint8_t> coverage) {
  ScaleMemo& show_through = SharedShowThrough();
  ScaleMemo& covered = SharedCoverage();
  for (size_t i = 0; i < to.size(); ++i) {
    if (coverage[i] == 0) continue;
    const Pixel above = covered(pixel, coverage[i]);
    // Glyphs are mostly drawn where nothing is yet, through which nothing would show.
    if (to[i] == kTransparent) {
      to[i] = above;
    } else {
      BlendPixel(to[i], above, show_through);
    }
  }
}

void BlendRow(std::span<Pixel> to, std::span<const Pixel> from) {
  ScaleMemo& show_through = SharedShowThrough();
  const auto blend = [&](Pixel& below, Pixel above) { BlendPixel(below, above, show_through); };
  size_t i = 0;
  for (; i + kGroup <= to.size(); i += kGroup) {
    const Group group = Group::At(&from[i]);
    if (group.IsTransparent()) continue;
    if (group.IsOpaque()) {
      group.StoreAt(&to[i]);
      continue;
    }
#pragma GCC unroll 4
    for (size_t k = 0; k < kGroup; ++k) blend(to[i + k], from[i + k]);
  }
  for (; i < to.size(); ++i) blend(to[i], from[i]);
}

void BlendRow(std::span<Pixel> to, std::span<const Pixel> from, uint8_t alpha) {
  if (alpha == kOpaqueAlpha) return BlendRow(to, from);
  RepeatingBlend blend(alpha);
  for (size_t i = 0; i < to.size(); ++i) {
    if (from[i] != kTransparent) blend(to[i], from[i]);
  }
}

void BlendRow(std::span<Pixel> to, std::span<const Pixel> from, std::span<const uint8_t> coverage,
              uint8_t alpha) {
  ScaleMemo& show_through = SharedShowThrough();
  for (size_t i = 0; i < to.size(); ++i) {
    if (coverage[i] == 0) continue;
    BlendPixel(to[i], ScalePixel(from[i], ScaleAlpha(coverage[i], alpha)), show_through);
  }
}

}  // namespace vorn::graphics
