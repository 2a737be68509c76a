// For tests that look at pixels.
#pragma once

#include <string>
#include <string_view>

#include "graphics/bitmap.h"

namespace vorn::test {

graphics::Bitmap FilledBitmap(int32_t width, int32_t height, graphics::Color color = 0);

// Empty when no channel differs by more than the tolerance, else it says where one does:
// `EXPECT_EQ(PixelDifference(actual, expected), "")`.
std::string PixelDifference(const graphics::Bitmap& a, const graphics::Bitmap& b,
                            int tolerance = 0);

size_t CountPixels(const graphics::Bitmap& bitmap, graphics::Pixel pixel);

// The smallest rectangle around everything that is not the background.
graphics::IntRect InkBounds(const graphics::Bitmap& bitmap, graphics::Pixel background = 0);

// Writes build/pictures/<name>.png, for a person to look at.
void SavePicture(const graphics::Bitmap& bitmap, std::string_view name);

}  // namespace vorn::test
