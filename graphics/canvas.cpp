#include "graphics/canvas.h"

#include "graphics/bitmap_drawing.h"
#include "graphics/brush.h"
#include "graphics/outline.h"
#include "graphics/typeface.h"

namespace vorn::graphics {
namespace {

constexpr float kHairline = 1;

}  // namespace

Canvas::SavedState::~SavedState() {
  canvas_.state_ = state_;
  while (canvas_.clip_masks_.size() > state_.clip_masks) canvas_.clip_masks_.pop_back();
}

void Canvas::Bind(Bitmap& target) {
  target_ = &target;
  state_ = {.clip = target.bounds()};
  clip_masks_.clear();
  drawn_ = {};
}

void Canvas::Scale(float x, float y) { Transform(Matrix::Scaling(x, y)); }

void Canvas::Rotate(float degrees, Point pivot) { Transform(Matrix::Rotation(degrees, pivot)); }

void Canvas::Transform(const Matrix& matrix) {
  state_.matrix = state_.matrix * matrix;
  state_.transformed = true;
}

Rect Canvas::ToTarget(const Rect& rect) const {
  return state_.transformed && !rect.IsEmpty() ? state_.matrix.Map(rect) : rect;
}

bool Canvas::KeepsAxes() const { return !state_.transformed || state_.matrix.KeepsAxes(); }

void Canvas::ClipRect(const Rect& rect) {
  if (!KeepsAxes() && !rect.IsEmpty()) {
    return ClipOutline(Outline::RoundRect(rect, 0, state_.matrix));
  }
  if (!state_.clip.Intersect(Round(ToTarget(rect)))) state_.clip = {};
}

void Canvas::ClipPolygon(std::span<const Point> corners) {
  ClipOutline(Outline::Polygon(corners, state_.matrix));
}

void Canvas::ClipOutline(const Outline& outline) {
  Mask mask = outline.ToMask(state_.clip, true);
  state_.clip = mask.bounds();
  if (!clip_masks_.empty()) mask.Multiply(clip_masks_.back());
  clip_masks_.push_back(std::move(mask));
  state_.clip_masks = clip_masks_.size();
}

Blitter Canvas::MakeBlitter() const {
  return {target_, state_.clip, clip_masks_.empty() ? nullptr : &clip_masks_.back(), drawn_};
}

Brush Canvas::MakeBrush(const Paint& paint) const { return {MakeBlitter(), paint, state_.matrix}; }

void Canvas::Fill(Color color) { MakeBrush({.color = color}).DrawRect(state_.clip); }

void Canvas::DrawBitmap(const Bitmap& bitmap, Point at, const BitmapPaint& paint) {
  DrawBitmap(bitmap, ToRect(bitmap.bounds()).Offset(at.x, at.y), paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, const Rect& to, const BitmapPaint& paint) {
  DrawBitmap(bitmap, bitmap.bounds(), to, paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, const IntRect& part, const Rect& to,
                        const BitmapPaint& paint) {
  const IntRect present = part.Intersection(bitmap.bounds());
  if (present.IsEmpty() || to.IsEmpty() || paint.alpha == 0) return;
  const BitmapDrawing drawing(MakeBlitter(), bitmap, present, paint);
  if (present == part && KeepsAxes()) return drawing.Upright(Round(ToTarget(to)));

  const Rect from = ToRect(part);
  const Matrix placement = state_.matrix * Matrix::Translation(to.left, to.top) *
                           Matrix::Scaling(to.width() / from.width(), to.height() / from.height()) *
                           Matrix::Translation(-from.left, -from.top);
  if (KeepsAxes()) return drawing.Upright(Round(placement.Map(ToRect(present))));
  drawing.Turned(placement);
}

float Canvas::PenWidth(const Paint& paint) const {
  if (!(paint.stroke_width > 0)) return kHairline;
  return state_.transformed ? paint.stroke_width * state_.matrix.LengthScale() : paint.stroke_width;
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
  const Point ends[] = {from, to};
  const float width = PenWidth(paint);
  if (!KeepsAxes() || (from.x != to.x && from.y != to.y) || width < kHairline ||
      paint.blur.radius > 0) {
    return DrawPolyline(ends, paint);
  }
  Rect band = state_.matrix.Map(Rect{from.x, from.y, to.x, to.y});
  if (from.y == to.y) {
    band.top -= width / 2;
    band.bottom += width / 2;
  } else {
    band.left -= width / 2;
    band.right += width / 2;
  }
  MakeBrush(paint).DrawRect(Round(band));
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
  if (points.size() < 2) return;
  const float width = PenWidth(paint);
  const float to_middle = width <= kHairline ? 0.5F : 0;
  const Matrix matrix = Matrix::Translation(to_middle, to_middle) * state_.matrix;
  DrawOutline(Outline::Polygon(points, matrix).Stroked(width, false), paint);
}

void Canvas::DrawRect(const Rect& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }

void Canvas::DrawRoundRect(const Rect& rect, float radius, const Paint& paint) {
  if (rect.IsEmpty()) return;
  const bool filled = paint.style == PaintStyle::kFill;
  if (filled && radius <= 0 && paint.blur.radius <= 0 && KeepsAxes()) {
    const Rect area = ToTarget(rect);
    if (const IntRect whole = Round(area); ToRect(whole) == area) {
      return MakeBrush(paint).DrawRect(whole);
    }
  }
  if (!filled && radius <= 0 && paint.blur.radius <= 0 && KeepsAxes() &&
      DrawStraightBorder(ToTarget(rect), PenWidth(paint), paint)) {
    return;
  }
  const Outline outline = Outline::RoundRect(rect, radius, state_.matrix);
  if (filled) return DrawOutline(outline, paint);
  DrawOutline(outline.Stroked(PenWidth(paint), true), paint);
}

bool Canvas::DrawStraightBorder(const Rect& middle, float width, const Paint& paint) {
  // A border whose edges fall on pixel edges covers whole pixels, which four bands put down as
  // the stroke would, without tracing its outline.
  const Rect outer = middle.Grown(width / 2);
  const Rect inner = middle.Grown(-width / 2);
  const IntRect out = Round(outer);
  const IntRect in = Round(inner);
  if (ToRect(out) != outer || ToRect(in) != inner || in.IsEmpty()) return false;
  const Brush brush = MakeBrush(paint);
  brush.DrawRect({out.left, out.top, out.right, in.top});
  brush.DrawRect({out.left, in.bottom, out.right, out.bottom});
  brush.DrawRect({out.left, in.top, in.left, in.bottom});
  brush.DrawRect({in.right, in.top, out.right, in.bottom});
  return true;
}

void Canvas::DrawOutline(const Outline& outline, const Paint& paint) {
  const Brush brush = MakeBrush(paint);
  if (paint.blur.radius > 0) {
    const IntRect within_reach = state_.clip.Grown(Mask::ReachOf(paint.blur));
    return brush.DrawMask(outline.ToMask(within_reach, paint.anti_alias).Blurred(paint.blur));
  }
  outline.Rasterize(state_.clip, paint.anti_alias,
                    [&](int32_t x, int32_t y, int32_t length, uint8_t coverage) {
                      brush.DrawSpan(x, y, length, coverage);
                    });
}

float Canvas::DrawText(std::u16string_view text, Point origin, const Paint& paint) {
  const float scale = state_.transformed ? state_.matrix.LengthScale() : 1;
  if (!(scale > 0)) return 0;
  Paint scaled = paint;
  scaled.text_size = Round(static_cast<float>(paint.text_size) * scale);
  GlyphCache& glyphs = GlyphsOf(scaled);
  const Brush brush = MakeBrush(paint);

  origin = state_.matrix.Map(origin);
  const int32_t start = Round(origin.x);
  const int32_t baseline = Round(origin.y);
  const int32_t out_of_sight = state_.clip.right + glyphs.text_size() + Mask::ReachOf(paint.blur);
  Fixed advance = 0;
  while (!text.empty()) {
    const Glyph& glyph = glyphs.GlyphOf(TakeCodePoint(text));
    const int64_t x = start + advance / kFixedOne;
    advance += glyph.advance;
    if (x >= out_of_sight) continue;
    if (paint.blur.radius > 0) {
      brush.DrawMask(glyph.image.Blurred(paint.blur), static_cast<int32_t>(x), baseline);
    } else {
      brush.DrawMask(glyph.image, static_cast<int32_t>(x), baseline);
    }
  }
  return static_cast<float>(advance) / kFixedOne / scale;
}

}  // namespace vorn::graphics
