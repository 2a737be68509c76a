// The glyphs of one typeface at one size. Each is rasterised once, when it is first asked for.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "graphics/mask.h"

namespace vorn::graphics {

class FontScaler;

// 16.16 fixed point, wide enough for the sum over any text.
using Fixed = int64_t;
inline constexpr Fixed kFixedOne = 1 << 16;

// In pixels from the baseline; top and ascent are negative.
struct FontMetrics {
  float top = 0;
  float ascent = 0;
  float descent = 0;
  float bottom = 0;
  float leading = 0;
};

struct Glyph {
  Fixed advance = 0;
  // How far hinting moved the left and the right side, in 1/64 pixel.
  int32_t left_delta = 0;
  int32_t right_delta = 0;
  Mask image;  // Around the pen's place on the baseline.
};

// Takes the first character off a text that is not empty. A high surrogate pairs with whatever
// unit follows it.
constexpr char32_t TakeCodePoint(std::u16string_view& text) {
  constexpr char16_t kFirstHigh = 0xD800;
  constexpr char16_t kFirstLow = 0xDC00;
  constexpr int kFirstPaired = 0x10000;
  constexpr int kLowUnits = 1024;
  const char16_t unit = text.front();
  text.remove_prefix(1);
  if (unit < kFirstHigh || unit >= kFirstLow || text.empty()) return unit;
  const char16_t low = text.front();
  text.remove_prefix(1);
  return (unit - kFirstHigh) * kLowUnits + (low - kFirstLow) + kFirstPaired;
}

class GlyphCache {
 public:
  GlyphCache(FontScaler& scaler, int32_t text_size);

  int32_t text_size() const { return text_size_; }
  const FontMetrics& metrics() const { return metrics_; }

  // A control character is a blank; any other that the font lacks is the font's box.
  const Glyph& GlyphOf(char32_t character);

 private:
  static constexpr size_t kBuckets = 256;

  struct Entry {
    char32_t character;
    Glyph glyph;
    std::unique_ptr<Entry> next;
  };

  FontScaler& scaler_;
  int32_t text_size_;
  FontMetrics metrics_;
  std::array<std::unique_ptr<Entry>, kBuckets> buckets_;
};

}  // namespace vorn::graphics
