#include "toolkit/core/surface.h"

#include <algorithm>

namespace vorn::toolkit {
namespace {

using graphics::Pixel;

constexpr int32_t kBlurRadius = 10;
constexpr uint32_t kBlurWindow = 2 * kBlurRadius + 1;

struct ChannelSums {
  void Add(Pixel pixel, int32_t times) {
    red += times * graphics::RedOf(pixel);
    green += times * graphics::GreenOf(pixel);
    blue += times * graphics::BlueOf(pixel);
  }

  Pixel Average() const {
    return graphics::MakeColor(graphics::kOpaqueAlpha, static_cast<uint8_t>(red / kBlurWindow),
                               static_cast<uint8_t>(green / kBlurWindow),
                               static_cast<uint8_t>(blue / kBlurWindow));
  }

  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
};

// Each blurred row becomes a column, so doing it twice blurs both ways.
void BlurRowsIntoColumns(const graphics::Bitmap& from, graphics::Bitmap& to) {
  const int32_t last = from.width() - 1;
  for (int32_t y = 0; y < from.height(); ++y) {
    const std::span<const Pixel> row = from.Row(y);
    ChannelSums sums;
    for (int32_t x = -kBlurRadius; x <= kBlurRadius; ++x) sums.Add(row[std::clamp(x, 0, last)], 1);
    for (int32_t x = 0; x <= last; ++x) {
      to.Row(x)[y] = sums.Average();
      sums.Add(row[std::min(x + kBlurRadius + 1, last)], 1);
      sums.Add(row[std::max(x - kBlurRadius, 0)], -1);
    }
  }
}

constexpr int32_t kFixedOne = 256;

// Where a destination row or column lies between two of the source's.
struct Sample {
  Sample(int32_t index, int32_t source_length, int32_t destination_length) {
    const int32_t place = index * (source_length * kFixedOne / destination_length);
    first = place / kFixedOne;
    second = std::min(first + 1, source_length - 1);
    fraction = place % kFixedOne;
  }

  int32_t Mix(int32_t from, int32_t to) const { return from * kFixedOne + fraction * (to - from); }

  int32_t first;
  int32_t second;
  int32_t fraction;
};

}  // namespace

void BoxBlur(graphics::Bitmap& bitmap) {
  Result<graphics::Bitmap> turned = graphics::Bitmap::Allocate(bitmap.height(), bitmap.width());
  if (!turned) return;
  BlurRowsIntoColumns(bitmap, *turned);
  BlurRowsIntoColumns(*turned, bitmap);
}

void ScaleImageBilinear(const graphics::Bitmap& source, graphics::Bitmap& destination) {
  if (source.empty() || destination.empty()) return;
  for (int32_t y = 0; y < destination.height(); ++y) {
    const Sample down(y, source.height(), destination.height());
    const std::span<const Pixel> upper = source.Row(down.first);
    const std::span<const Pixel> lower = source.Row(down.second);
    const std::span<Pixel> row = destination.Row(y);
    for (int32_t x = 0; x < destination.width(); ++x) {
      const Sample across(x, source.width(), destination.width());
      const auto mix = [&](uint8_t (*channel)(Pixel)) {
        const int32_t top = across.Mix(channel(upper[across.first]), channel(upper[across.second]));
        const int32_t bottom =
            across.Mix(channel(lower[across.first]), channel(lower[across.second]));
        return static_cast<uint8_t>(down.Mix(top, bottom) / (kFixedOne * kFixedOne));
      };
      row[x] = graphics::MakeColor(graphics::AlphaOf(row[x]), mix(graphics::RedOf),
                                   mix(graphics::GreenOf), mix(graphics::BlueOf));
    }
  }
}

}  // namespace vorn::toolkit
