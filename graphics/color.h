// Colours, and the pixels that bitmaps hold.
#pragma once

#include <array>
#include <cstdint>

namespace vorn::graphics {

// 0xAARRGGBB, as it is written in a theme.
using Color = uint32_t;

// The same layout with the channels already multiplied by the alpha. In memory that is blue, green,
// red, alpha: the order of the graphics output protocol. An opaque colour is its own pixel.
using Pixel = uint32_t;

inline constexpr Color kTransparent = 0x00000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;
inline constexpr uint8_t kOpaqueAlpha = 0xFF;

constexpr uint8_t AlphaOf(Color color) { return static_cast<uint8_t>(color >> 24); }
constexpr uint8_t RedOf(Color color) { return static_cast<uint8_t>(color >> 16); }
constexpr uint8_t GreenOf(Color color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t BlueOf(Color color) { return static_cast<uint8_t>(color); }

constexpr Color MakeColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  return Color{alpha} << 24 | Color{red} << 16 | Color{green} << 8 | blue;
}

constexpr Color WithAlpha(Color color, uint8_t alpha) {
  return MakeColor(alpha, RedOf(color), GreenOf(color), BlueOf(color));
}

// All four channels times factor / 255, rounded. They are spread over a 64-bit word, so that one
// multiplication serves them all.
constexpr Pixel ScalePixel(Pixel pixel, uint8_t factor) {
  constexpr uint64_t kLanes = 0x00FF00FF00FF00FF;
  constexpr uint64_t kHalves = 0x0080008000800080;
  uint64_t lanes = ((pixel | uint64_t{pixel} << 24) & kLanes) * factor + kHalves;
  lanes = (lanes + (lanes >> 8 & kLanes)) >> 8 & kLanes;
  return static_cast<Pixel>(lanes | lanes >> 24);
}

constexpr Pixel Premultiply(Color color) { return ScalePixel(color | kBlack, AlphaOf(color)); }
Color Unpremultiply(Pixel pixel);

constexpr Pixel SourceOver(Pixel source, Pixel destination) {
  return source + ScalePixel(destination, kOpaqueAlpha - AlphaOf(source));
}

// Four rows (new red, green, blue, alpha) of five columns (factors on the old red, green, blue and
// alpha, then an offset on the scale of 0 to 255).
using ColorMatrix = std::array<float, 20>;

}  // namespace vorn::graphics
