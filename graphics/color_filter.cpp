#include "graphics/color_filter.h"

#include "graphics/geometry.h"

namespace vorn::graphics {
namespace {

constexpr int kFractionBits = 12;
constexpr int32_t kOne = 1 << kFractionBits;
constexpr size_t kColumns = 5;

enum Row : size_t { kRed, kGreen, kBlue, kAlpha };

}  // namespace

ColorFilter::ColorFilter(const ColorMatrix& matrix) {
  for (size_t i = 0; i < matrix.size(); ++i) factors_[i] = Round(matrix[i] * kOne);
}

void ColorFilter::Apply(std::span<Pixel> pixels) const {
  Pixel before = kTransparent;
  Pixel after = Filtered(before);
  for (Pixel& pixel : pixels) {
    if (pixel != before) after = Filtered(before = pixel);
    pixel = after;
  }
}

Pixel ColorFilter::Filtered(Pixel pixel) const {
  const Color color = Unpremultiply(pixel);
  const int64_t inputs[kColumns] = {RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color), 1};
  const auto channel = [&](Row row) {
    int64_t sum = kOne / 2;
    for (size_t i = 0; i < kColumns; ++i) sum += factors_[row * kColumns + i] * inputs[i];
    return static_cast<uint8_t>(std::clamp<int64_t>(sum >> kFractionBits, 0, UINT8_MAX));
  };
  return Premultiply(MakeColor(channel(kAlpha), channel(kRed), channel(kGreen), channel(kBlue)));
}

}  // namespace vorn::graphics
