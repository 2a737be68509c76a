// How something is drawn. A plain value: `Paint{.color = kWhite, .style = PaintStyle::kStroke}`.
#pragma once

#include "graphics/color.h"
#include "graphics/geometry.h"

namespace vorn::graphics {

class Typeface;

enum class PaintStyle : uint8_t { kFill, kStroke };

// The numbers are those of a view's shadow style.
enum class BlurStyle : uint8_t {
  kNormal = 0,  // Blurred inside and outside the shape.
  kSolid = 1,   // The shape as it is, with the blur around it.
  kOuter = 2,   // Only the blur around the shape.
  kInner = 3,   // Only the blur inside the shape.
};

struct Blur {
  int32_t radius = 0;  // None at 0 or less.
  BlurStyle style = BlurStyle::kNormal;
};

struct RadialGradient {
  Point center;
  float radius = 0;  // None at 0 or less.
  Color inner = kTransparent;
  Color outer = kTransparent;  // At the radius and beyond.
};

// For shapes and text.
struct Paint {
  Color color = kBlack;  // With a gradient only its alpha counts.
  PaintStyle style = PaintStyle::kFill;
  float stroke_width = 0;  // 0 is a hairline: one pixel at every scale.
  bool anti_alias = true;
  RadialGradient gradient;
  Blur blur;
  Typeface* typeface = nullptr;  // Null is the default typeface.
  int32_t text_size = 12;        // In pixels.
};

// For bitmaps.
struct BitmapPaint {
  uint8_t alpha = kOpaqueAlpha;
  const ColorMatrix* color_matrix = nullptr;
};

}  // namespace vorn::graphics
