#include "graphics/bitmap_drawing.h"

#include <vector>

#include "graphics/pixel_rows.h"

namespace vorn::graphics {
namespace {

// Places between pixels are 16.16 fixed point, counted from the middle of the first pixel.
constexpr int kFractionBits = 16;
constexpr int64_t kOne = 1 << kFractionBits;

int32_t WholeOf(int64_t place) { return static_cast<int32_t>(place >> kFractionBits); }
uint8_t WeightOf(int64_t place) { return static_cast<uint8_t>(place >> (kFractionBits - 8)); }
int64_t ToPlace(float pixels) { return Round(pixels * kOne); }

// The two neighbours that one stretched pixel, or row, is mixed from.
struct Tap {
  Tap(int64_t index, int64_t from_length, int64_t to_length) {
    const int64_t middle = (2 * index + 1) * from_length * kOne / (2 * to_length) - kOne / 2;
    const int64_t place = std::clamp<int64_t>(middle, 0, (from_length - 1) * kOne);
    first = WholeOf(place);
    weight = WeightOf(place);
    second = weight == 0 ? first : first + 1;
  }

  int32_t first;
  int32_t second;
  uint8_t weight;
};

Pixel AverageOf(const Bitmap& bitmap, const IntRect& block) {
  uint64_t alpha = 0, red = 0, green = 0, blue = 0;
  for (int32_t y = block.top; y < block.bottom; ++y) {
    for (const Pixel pixel : bitmap.Row(y).subspan(block.left, block.width())) {
      alpha += AlphaOf(pixel);
      red += RedOf(pixel);
      green += GreenOf(pixel);
      blue += BlueOf(pixel);
    }
  }
  const uint64_t count = static_cast<uint64_t>(block.width()) * block.height();
  const auto mean = [count](uint64_t sum) {
    return static_cast<uint8_t>((sum + count / 2) / count);
  };
  return MakeColor(mean(alpha), mean(red), mean(green), mean(blue));
}

// Smaller by whole factors, each pixel the average of its block.
Result<Bitmap> Reduce(const Bitmap& bitmap, const IntRect& part, int32_t across, int32_t down) {
  Bitmap reduced = TRY(Bitmap::Allocate(AlignUp(part.width(), across) / across,
                                        AlignUp(part.height(), down) / down));
  for (int32_t y = 0; y < reduced.height(); ++y) {
    IntRect block = IntRect::FromSize(part.left, part.top + y * down, across, down);
    for (Pixel& pixel : reduced.Row(y)) {
      pixel = AverageOf(bitmap, block.Intersection(part));
      block = block.Offset(across, 0);
    }
  }
  reduced.set_opaque(bitmap.opaque());
  return reduced;
}

}  // namespace

void BitmapDrawing::Upright(const IntRect& to) const {
  const IntRect area = to.Intersection(blitter_.clip());
  if (area.IsEmpty()) return;
  if (to.width() == part_.width() && to.height() == part_.height()) return Unscaled(to, area);

  // Mixing two neighbours would skip pixels when shrinking to half or less.
  const int32_t across = std::max(part_.width() / to.width(), 1);
  const int32_t down = std::max(part_.height() / to.height(), 1);
  if (across > 1 || down > 1) {
    if (const Result<Bitmap> reduced = Reduce(bitmap_, part_, across, down)) {
      return BitmapDrawing(blitter_, *reduced, reduced->bounds(), paint_).Stretched(to, area);
    }
  }
  Stretched(to, area);
}

void BitmapDrawing::Unscaled(const IntRect& to, const IntRect& area) const {
  const int32_t from_x = part_.left + area.left - to.left;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const auto row = bitmap_.Row(part_.top + y - to.top).subspan(from_x, area.width());
    PutRow(area.left, y, row, bitmap_.opaque());
  }
}

void BitmapDrawing::Stretched(const IntRect& to, const IntRect& area) const {
  std::vector<Tap> columns;
  columns.reserve(area.width());
  for (int32_t x = area.left; x < area.right; ++x) {
    columns.emplace_back(x - to.left, part_.width(), to.width());
  }

  // Rows are stretched across once, and kept for as long as they are mixed from.
  struct WideRow {
    int32_t index;
    std::vector<Pixel> pixels;
  };
  const auto load = [&](WideRow& row, int32_t index) {
    if (std::exchange(row.index, index) == index) return;
    const auto from = bitmap_.Row(part_.top + index).subspan(part_.left);
    for (size_t x = 0; x < columns.size(); ++x) {
      row.pixels[x] = Mix(from[columns[x].first], from[columns[x].second], columns[x].weight);
    }
  };

  std::vector<Pixel> mixed(columns.size());
  WideRow upper{-1, mixed};
  WideRow lower{-1, mixed};
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const Tap rows(y - to.top, part_.height(), to.height());
    if (lower.index == rows.first) std::swap(upper, lower);
    load(upper, rows.first);
    if (rows.weight != 0) {
      load(lower, rows.second);
      for (size_t x = 0; x < mixed.size(); ++x) {
        mixed[x] = Mix(upper.pixels[x], lower.pixels[x], rows.weight);
      }
    }
    PutRow(area.left, y, rows.weight != 0 ? mixed : upper.pixels, bitmap_.opaque());
  }
}

void BitmapDrawing::Turned(const Matrix& placement) const {
  const IntRect area =
      RoundOut(placement.Map(ToRect(part_))).Grown(1).Intersection(blitter_.clip());
  if (area.IsEmpty()) return;

  // Mixing with the nothing around the part is what smooths its edges.
  const auto at = [this](int32_t x, int32_t y) {
    const bool inside = x >= part_.left && x < part_.right && y >= part_.top && y < part_.bottom;
    return inside ? bitmap_.At(x, y) : kTransparent;
  };

  const Matrix back = placement.Inverse();
  const Point origin = back.Map(Point{0.5F, 0.5F});
  const auto start = [](float pixels) {
    const int32_t whole = Round(pixels);
    return whole * kOne + ToPlace(pixels - static_cast<float>(whole)) - kOne / 2;
  };
  const int64_t u_step = ToPlace(back.xx);
  const int64_t v_step = ToPlace(back.yx);
  std::vector<Pixel> row(area.width());
  for (int32_t y = area.top; y < area.bottom; ++y) {
    int64_t u = start(origin.x) + area.left * u_step + y * ToPlace(back.xy);
    int64_t v = start(origin.y) + area.left * v_step + y * ToPlace(back.yy);
    for (Pixel& pixel : row) {
      const int32_t left = WholeOf(u);
      const int32_t top = WholeOf(v);
      pixel = Mix(Mix(at(left, top), at(left + 1, top), WeightOf(u)),
                  Mix(at(left, top + 1), at(left + 1, top + 1), WeightOf(u)), WeightOf(v));
      u += u_step;
      v += v_step;
    }
    PutRow(area.left, y, row, false);
  }
}

void BitmapDrawing::PutRow(int32_t x, int32_t y, std::span<const Pixel> pixels, bool opaque) const {
  if (filter_) {
    std::vector<Pixel> filtered(pixels.begin(), pixels.end());
    filter_->Apply(filtered);
    blitter_.Blend(x, y, filtered, paint_.alpha);
  } else if (opaque && paint_.alpha == kOpaqueAlpha) {
    blitter_.Copy(x, y, pixels);
  } else {
    blitter_.Blend(x, y, pixels, paint_.alpha);
  }
}

}  // namespace vorn::graphics
