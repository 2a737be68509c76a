// Puts a part of a picture together from the views' caches.
#pragma once

#include <optional>

#include "graphics/canvas.h"
#include "toolkit/core/covered_area.h"
#include "toolkit/core/view.h"

namespace vorn::toolkit {

class Compositor : Pinned {
 public:
  // Nothing of what the area held before is left in it.
  static void PaintScreen(CView& root, graphics::Bitmap& back_buffer,
                          const graphics::IntRect& area);

  // Whether some view blurs what is behind it, which only works on the whole screen.
  static bool ShowsBlur(const CView& view);

 private:
  // The opaque colour that is all there is below a view, and the part of the screen where it is.
  struct Floor {
    graphics::Pixel color;
    graphics::IntRect area;
  };

  // What the ancestors hand down.
  struct Context {
    graphics::IntRect area;  // Nothing outside it can show, unless `rotated`.
    bool rotated = false;
    bool translucent = false;
    // Where that is known.
    std::optional<Floor> floor;
  };

  // `bounds` is the part of the screen that the target stands for.
  Compositor(graphics::Bitmap& target, const graphics::IntRect& bounds, const CView* flattened);

  const CView* FindCover(const CView& view, const graphics::IntRect& area) const;
  void Paint(CView& view, Context context);
  void PaintChildren(const CView& view, const Context& context,
                     std::optional<graphics::Pixel> fill = {});
  // With a flat fill, the floor is what the fill lies on.
  void DrawCache(CView& view, uint8_t alpha, std::optional<graphics::Pixel> fill = {},
                 const std::optional<Floor>& floor = {}, const CoveredArea& covered = {});
  // The pixels of a view that lie on a floor, from the copy laid on it where they do.
  void DrawOnFloor(ViewCache& cache, const graphics::IntRect& box, const Floor& floor);
  // Flat fills: a translucent one on flat colour is put down as the opaque colour that it makes,
  // and a fill leaves out what its children cover opaquely. Both give the pixels of painting one
  // layer over the other, each pixel only once.
  bool DrawsPlainly(const CView& view, const Context& context) const;
  std::optional<graphics::Pixel> FlatFill(const CView& view, const Context& context) const;
  // `earlier` holds the extents of the visible siblings before the child, joined.
  static std::optional<Floor> FloorOf(const CView& child, std::optional<graphics::Pixel> fill,
                                      const graphics::IntRect& earlier);
  CoveredArea CoveredByChildren(const CView& view, const Context& context,
                                std::optional<graphics::Pixel> fill) const;
  void DrawPicture(const graphics::Bitmap& picture, const graphics::IntRect& place,
                   const graphics::BitmapPaint& paint);
  // Only `part` of the picture at `place`, in the same coordinates.
  void DrawPicturePart(const graphics::Bitmap& picture, const graphics::IntRect& place,
                       const graphics::IntRect& part);
  void Fill(const graphics::IntRect& area, graphics::Color color);
  bool OutsideArea(const graphics::IntRect& part) const;
  static const graphics::Bitmap& Flatten(CView& view);

  graphics::Rect OnCanvas(const graphics::IntRect& area) const;

  graphics::Bitmap& target_;
  graphics::Canvas canvas_;
  graphics::IntRect bounds_;
  graphics::IntRect area_;        // What is being painted, in the coordinates of `bounds_`.
  const CView* flattened_;        // The composite view that the target is the picture of.
  const CView* cover_ = nullptr;  // Nothing is drawn before this view: it would not show.
  bool flat_fills_ = false;       // Nothing blurs what lies below it.
};

}  // namespace vorn::toolkit
