/*
 * Builds, compares and saves bitmaps for tests. The comparison works on the bytes of the pixels,
 * so the tolerance holds for each channel by itself, while the pixel count and the ink bounds
 * match whole pixels exactly. Saving encodes the bitmap as a PNG and puts it near the running
 * program, whatever the working directory is.
 */
#include "tests/graphics/support/pictures.h"

#include <sstream>

#include "tests/graphics/support/png_writer.h"
#include "tools/common/tool.h"

namespace vorn::test {

using graphics::Bitmap;
using graphics::IntRect;
using graphics::Pixel;

Bitmap FilledBitmap(int32_t width, int32_t height, graphics::Color color) {
  Bitmap bitmap = *Bitmap::Allocate(width, height);
  bitmap.Erase(color);
  return bitmap;
}

std::string PixelDifference(const Bitmap& a, const Bitmap& b, int tolerance) {
  if (a.bounds() != b.bounds()) return "the sizes differ";
  const ByteSpan first = AsBytes(a.pixels());
  const ByteSpan second = AsBytes(b.pixels());
  for (size_t i = 0; i < first.size(); ++i) {
    if (std::abs(first[i] - second[i]) <= tolerance) continue;
    // With four bytes to a pixel, byte 13 belongs to pixel 3, which in a bitmap 2 wide is reported
    // as 1, 1.
    const size_t pixel = i / sizeof(Pixel);
    std::ostringstream report;
    report << "at " << pixel % a.width() << ", " << pixel / a.width() << ": " << std::hex
           << a.pixels()[pixel] << " against " << b.pixels()[pixel];
    return report.str();
  }
  return "";
}

size_t CountPixels(const Bitmap& bitmap, Pixel pixel) {
  return std::count(bitmap.pixels().begin(), bitmap.pixels().end(), pixel);
}

IntRect InkBounds(const Bitmap& bitmap, Pixel background) {
  // Stays the default rectangle when every pixel is the background.
  IntRect ink;
  for (int32_t y = 0; y < bitmap.height(); ++y) {
    for (int32_t x = 0; x < bitmap.width(); ++x) {
      if (bitmap.At(x, y) != background) ink.Join(IntRect::FromSize(x, y, 1, 1));
    }
  }
  return ink;
}

void SavePicture(const Bitmap& bitmap, std::string_view name) {
  // A program in build/stage leads to build/pictures. The link exists only on Linux.
  const auto stage = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const auto folder = stage.parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  tools::WriteFile(folder / (std::string(name) + ".png"), EncodePng(bitmap));
}

}  // namespace vorn::test
