// Draws into a bitmap through a matrix and a clip. Everything is blended source-over.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/mask.h"
#include "graphics/paint.h"
#include "platform/base/scope.h"

namespace vorn::graphics {

class Blitter;
class Brush;
class Outline;

class Canvas : Pinned {
  struct State {
    Matrix matrix;
    bool transformed = false;
    IntRect clip;
    size_t clip_masks = 0;
  };

 public:
  // Puts the matrix and the clip back when it goes.
  class [[nodiscard]] SavedState : Pinned {
   public:
    explicit SavedState(Canvas& canvas) : canvas_(canvas), state_(canvas.state_) {}
    ~SavedState();

   private:
    Canvas& canvas_;
    State state_;
  };

  // Draws nothing until it is bound.
  Canvas() = default;
  explicit Canvas(Bitmap& target) { Bind(target); }

  // Starts afresh on a bitmap, which must stay where it is.
  void Bind(Bitmap& target);

  // The box around every pixel that was drawn since then.
  const IntRect& drawn_bounds() const { return drawn_; }

  // Whether a scale or a rotation is in force.
  bool transformed() const { return state_.transformed; }

  SavedState Save() { return SavedState(*this); }
  void Scale(float x, float y);
  void Rotate(float degrees, Point pivot);

  // Both narrow the clip.
  void ClipRect(const Rect& rect);
  void ClipPolygon(std::span<const Point> corners);

  // Everything within the clip.
  void Fill(Color color);

  // At its own size, stretched, or a part of it stretched.
  void DrawBitmap(const Bitmap& bitmap, Point at, const BitmapPaint& paint = {});
  void DrawBitmap(const Bitmap& bitmap, const Rect& to, const BitmapPaint& paint = {});
  void DrawBitmap(const Bitmap& bitmap, const IntRect& part, const Rect& to,
                  const BitmapPaint& paint = {});

  // Lines are stroked whatever the paint's style. They stay sharp: a level or upright one covers
  // whole pixels, and a thin one runs through the middle of the pixels that its points name.
  void DrawLine(Point from, Point to, const Paint& paint);
  void DrawPolyline(std::span<const Point> points, const Paint& paint);

  // A stroke lies half inside the edge and half outside.
  void DrawRect(const Rect& rect, const Paint& paint);
  void DrawRoundRect(const Rect& rect, float radius, const Paint& paint);

  // One run from the start of its baseline. Glyphs follow the matrix in place and size, upright.
  // Returns how far the pen moved.
  float DrawText(std::u16string_view text, Point origin, const Paint& paint);

 private:
  void Transform(const Matrix& matrix);
  bool KeepsAxes() const;
  Rect ToTarget(const Rect& rect) const;
  float PenWidth(const Paint& paint) const;
  // Whether the border was drawn: only one on pixel edges is.
  bool DrawStraightBorder(const Rect& middle, float width, const Paint& paint);
  void ClipOutline(const Outline& outline);
  Blitter MakeBlitter() const;
  Brush MakeBrush(const Paint& paint) const;
  void DrawOutline(const Outline& outline, const Paint& paint);

  Bitmap* target_ = nullptr;
  State state_;
  mutable IntRect drawn_;
  std::vector<Mask> clip_masks_;  // The last is in force; it includes those before it.
};

}  // namespace vorn::graphics
