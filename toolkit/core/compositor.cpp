/*
 * Draws views back to front into a target bitmap and leaves out work that would not show.
 * PaintScreen first finds a cover, the frontmost view that is opaque over the area, and then walks
 * the tree with Paint, which puts down a view's cached pixels and fill before it turns to the
 * children. Each level gets its own copy of the Context, so what one branch narrows does not touch
 * its siblings. A composite view is drawn by a second Compositor into a bitmap of its own, which
 * then stands for its whole subtree.
 */
#include "toolkit/core/compositor.h"

#include "toolkit/core/surface.h"

namespace vorn::toolkit {

using graphics::IntRect;
using graphics::kOpaqueAlpha;
using graphics::Pixel;

namespace {

// What of `outer` lies outside `inner`, which lies within it: above, left, right and below.
std::array<IntRect, 4> StripsAround(const IntRect& outer, const IntRect& inner) {
  // The four never overlap. With outer 0,0,100,50 and inner 10,10,30,20 (left, top, right, bottom)
  // they are 0,0,100,10, then 0,10,10,20, then 30,10,100,20 and 0,20,100,50. An inner box of
  // 0,0,0,0 leaves three empty and makes the last one all of outer.
  return {IntRect{outer.left, outer.top, outer.right, inner.top},
          IntRect{outer.left, inner.top, inner.left, inner.bottom},
          IntRect{inner.right, inner.top, outer.right, inner.bottom},
          IntRect{outer.left, inner.bottom, outer.right, outer.bottom}};
}

}  // namespace

Compositor::Compositor(graphics::Bitmap& target, const IntRect& bounds, const CView* flattened)
    : target_(target), canvas_(target), bounds_(bounds), area_(bounds), flattened_(flattened) {}

void Compositor::PaintScreen(CView& root, graphics::Bitmap& back_buffer, const IntRect& area) {
  Compositor compositor(back_buffer, back_buffer.bounds(), nullptr);
  compositor.area_ = area.Intersection(back_buffer.bounds());
  compositor.canvas_.ClipRect(ToRect(area));
  compositor.cover_ = compositor.FindCover(root, area);
  compositor.flat_fills_ = !ShowsBlur(root);
  // A cover paints over every pixel of the area, so only without one must the old content be wiped
  // first.
  if (!compositor.cover_) compositor.canvas_.Fill(graphics::kBlack);
  compositor.Paint(root, {.area = area});
}

bool Compositor::ShowsBlur(const CView& view) {
  if (!view.visible_) return false;
  for (const CView* child = view.first_child_; child; child = child->next_sibling_) {
    if (ShowsBlur(*child)) return true;
  }
  return view.blur_behind_;
}

// The front view that is opaque all over the area. Pages lie on top of each other, so this spares
// most of the work.
const CView* Compositor::FindCover(const CView& view, const IntRect& area) const {
  // Opacity and rotation also act on the children, so the whole subtree is ruled out here.
  if (!view.visible_ || view.alpha_ != kOpaqueAlpha || view.rotation_ != 0) return nullptr;
  const IntRect bounds = view.GetBounds();
  const bool spans_area = bounds.Contains(area);
  // A view smaller than the area may still have a child that hangs over its edges and spans it,
  // unless the view clips.
  if (!spans_area && (view.clip_ || !bounds.Intersects(bounds_))) return nullptr;

  // Paint does not descend into a composite view. A cover among its children would never be
  // reached, and cover_ would stay set and hold back all the drawing.
  if (!view.composite_) {
    for (const CView* child = view.last_child_; child; child = child->previous_sibling_) {
      if (const CView* cover = FindCover(*child, area)) return cover;
    }
  }
  if (!spans_area || view.color_matrix_) return nullptr;
  const ViewCache& cache = view.cache_;
  // The background fills the whole view, but the pixels only count where their box, which is
  // relative to the view, spans the area.
  const bool opaque =
      graphics::AlphaOf(cache.background) == kOpaqueAlpha ||
      (cache.pixels.opaque() && cache.box.Offset(bounds.left, bounds.top).Contains(area));
  return opaque ? &view : nullptr;
}

void Compositor::Paint(CView& view, Context context) {
  // While a cover is awaited, only the views on the way down to it are entered. With children A, B
  // and C and B as the cover, A is skipped, B clears cover_, and C is then painted on top as
  // usual.
  if (!view.visible_ || (cover_ && !cover_->IsInside(view))) return;
  // The blur must come before the view's own drawing, while the target holds just what lies behind
  // it.
  if (view.blur_behind_ && !cover_ && !flattened_) BoxBlur(target_);
  if (cover_ == &view) cover_ = nullptr;

  const IntRect bounds = view.GetBounds();
  if (!bounds.Intersects(bounds_) || view.alpha_ == 0) return;
  // This narrows the area for the children too. Below a rotated ancestor the bounds do not tell
  // where the view ends up on the screen, so nothing is ruled out by them.
  if (view.clip_ && !context.rotated && !context.area.Intersect(bounds)) return;

  const auto saved = canvas_.Save();
  if (view.clip_) canvas_.ClipRect(OnCanvas(bounds));
  if (view.rotation_ != 0) {
    const graphics::Rect pivot = OnCanvas(bounds.Offset(view.pivot_.x, view.pivot_.y));
    canvas_.Rotate(static_cast<float>(view.rotation_), {pivot.left, pivot.top});
    context.rotated = true;
  }
  context.translucent |= view.alpha_ != kOpaqueAlpha;
  const std::optional<Pixel> fill = FlatFill(view, context);

  // Ancestors of the cover get here with cover_ still set and are not drawn themselves. A view
  // outside the area is not drawn either, but its children are still visited, as they may hang
  // over into it.
  if (!cover_ && (context.rotated || bounds.Intersects(context.area))) {
    const uint8_t alpha = context.translucent ? view.GetAlphaBelow(flattened_) : kOpaqueAlpha;
    if (view.composite_) {
      DrawPicture(Flatten(view), bounds, {.alpha = alpha});
    } else {
      DrawCache(view, alpha, fill, context.floor, CoveredByChildren(view, context, fill));
    }
  }
  // The flattened picture already contains the children.
  if (!view.composite_) PaintChildren(view, context, fill);
}

void Compositor::PaintChildren(const CView& view, const Context& context,
                               std::optional<Pixel> fill) {
  IntRect earlier;
  for (CView* child = view.first_child_; child; child = child->next_sibling_) {
    Context inner = context;
    // Only a child in the area is drawn, and the floor takes a look at each sibling before it.
    if (child->GetBounds().Intersects(context.area)) inner.floor = FloorOf(*child, fill, earlier);
    Paint(*child, inner);
    // Joined only after the child is painted, so that `earlier` never includes the child itself
    // when FloorOf asks what lies below it.
    if (fill && child->visible_) earlier.Join(child->GetExtent());
  }
}

bool Compositor::DrawsPlainly(const CView& view, const Context& context) const {
  return flat_fills_ && !context.rotated && !context.translucent && view.visible_ &&
         view.alpha_ == kOpaqueAlpha && view.rotation_ == 0 && !view.color_matrix_ &&
         !view.composite_;
}

// Opaque, or nothing where what the view's fill comes to is not known.
std::optional<Pixel> Compositor::FlatFill(const CView& view, const Context& context) const {
  if (!DrawsPlainly(view, context)) return {};
  const graphics::Color background = view.cache_.background;
  if (graphics::AlphaOf(background) == kOpaqueAlpha) return background;
  if (!context.floor) return {};
  // Half-transparent black over a white floor comes to a mid grey, which is then filled as one
  // opaque colour. A fully transparent background gives the floor's own colour, so its children
  // can still build on it.
  return graphics::SourceOver(graphics::Premultiply(background), context.floor->color);
}

// The parent's flat fill, where it is all that lies below the child.
std::optional<Compositor::Floor> Compositor::FloorOf(const CView& child, std::optional<Pixel> fill,
                                                     const IntRect& earlier) {
  const CView& parent = *child.parent_;
  if (!fill || graphics::AlphaOf(child.cache_.background) == kOpaqueAlpha) return {};
  const IntRect area = parent.GetBounds();
  // A text's view is often wider than the row it lies in, but only what it drew counts.
  const IntRect bounds = child.GetBounds();
  const bool draws_only_pixels =
      child.cache_.background == graphics::kTransparent && !child.first_child_;
  IntRect reach = draws_only_pixels ? child.cache_.box.Offset(bounds.left, bounds.top) : bounds;
  if (parent.clip_) reach = reach.Intersection(area);
  if (!area.Contains(reach)) {
    // What only draws pixels may hang over the edge, where it is blended on what lies there.
    if (!draws_only_pixels) return {};
    // A text box from 0 to 120 in a row from 0 to 100 gets a floor from 0 to 100. DrawOnFloor
    // blends the other 20 pixels from the plain cache.
    reach = reach.Intersection(area);
    if (reach.IsEmpty()) return {};
  }
  const ViewCache& below = parent.cache_;
  // The parent's own pixels would lie between its fill and the child, so the colour there is no
  // longer a single one.
  if (!below.pixels.empty() && below.box.Offset(area.left, area.top).Intersects(reach)) return {};
  const Floor floor{*fill, reach};
  // Siblings mostly lie beside each other, which their joined extents show without a look at each.
  if (!earlier.Intersects(reach)) return floor;
  // The joined extent also spans gaps: siblings at 0 to 10 and 90 to 100 join to 0 to 100, which a
  // child at 40 to 60 meets although it touches neither.
  for (const CView* sibling = parent.first_child_; sibling != &child;
       sibling = sibling->next_sibling_) {
    if (sibling->visible_ && sibling->GetExtent().Intersects(reach)) return {};
  }
  return floor;
}

// The children that are painted opaquely all over, which the view's fill need not lie under.
CoveredArea Compositor::CoveredByChildren(const CView& view, const Context& context,
                                          std::optional<Pixel> fill) const {
  // This foretells what PaintChildren will do, with the same FloorOf and FlatFill. The two must
  // agree: an area counted here that no child then paints opaquely would be left without any fill.
  CoveredArea covered;
  if (!flat_fills_) return covered;
  IntRect earlier;
  for (const CView* child = view.first_child_; child; child = child->next_sibling_) {
    const IntRect before = earlier;
    if (fill && child->visible_) earlier.Join(child->GetExtent());
    const ViewCache& cache = child->cache_;
    // Pixels that were laid on this floor already are opaque over their box.
    const bool laid = cache.background == graphics::kTransparent && !cache.on_floor.empty();
    if (!laid && (cache.background == graphics::kTransparent ||
                  (!cache.pixels.empty() && !cache.pixels.opaque()))) {
      continue;
    }
    Context inner = context;
    inner.floor = FloorOf(*child, fill, before);
    if (!FlatFill(*child, inner)) continue;
    const IntRect bounds = child->GetBounds();
    if (!laid) {
      // Without a laid copy the child has a background, and FlatFill has shown that it comes out
      // opaque over the full bounds.
      covered.Add(bounds);
    } else if (inner.floor->color == cache.floor) {
      // A transparent child has a flat fill only on a floor, so inner.floor is set here. A copy
      // laid on another colour is not counted.
      covered.Add(cache.box.Offset(bounds.left, bounds.top).Intersection(inner.floor->area));
    }
  }
  return covered;
}

void Compositor::DrawCache(CView& view, uint8_t alpha, std::optional<Pixel> fill,
                           const std::optional<Floor>& floor, const CoveredArea& covered) {
  ViewCache& cache = view.cache_;
  const IntRect all = view.GetBounds();
  const IntRect box = cache.box.Offset(all.left, all.top);
  if (cache.background != graphics::kTransparent) {
    // Without a flat fill both opacities are multiplied: a background alpha of 128 in a view with
    // alpha 128 gives 128 * 128 / 255 = 64.
    const graphics::Color color =
        fill
            ? *fill
            : graphics::WithAlpha(
                  cache.background,
                  static_cast<uint8_t>(graphics::AlphaOf(cache.background) * alpha / kOpaqueAlpha));
    // The background goes only around the box, whose inside is left to the cached pixels.
    for (const IntRect& strip : StripsAround(all, box)) {
      if (OutsideArea(strip)) continue;
      covered.ForEachUncovered(strip, [&](const IntRect& part) { Fill(part, color); });
    }
  }
  if (fill && floor) return DrawOnFloor(cache, box, *floor);
  DrawPicture(cache.pixels, box, {.alpha = alpha, .color_matrix = view.color_matrix_.get()});
}

void Compositor::DrawOnFloor(ViewCache& cache, const IntRect& box, const Floor& floor) {
  const graphics::Bitmap& laid = cache.OnFloor(floor.color);
  // OnFloor may hand back the plain pixels, which blend the same everywhere, so they need no
  // splitting at the floor's edge.
  if (&laid == &cache.pixels || floor.area.Contains(box)) return DrawPicture(laid, box, {});
  const IntRect on_floor = box.Intersection(floor.area);
  DrawPicturePart(laid, box, on_floor);
  for (const IntRect& strip : StripsAround(box, on_floor)) {
    DrawPicturePart(cache.pixels, box, strip);
  }
}

void Compositor::DrawPicture(const graphics::Bitmap& picture, const IntRect& place,
                             const graphics::BitmapPaint& paint) {
  if (picture.empty() || OutsideArea(place)) return;
  const graphics::Rect to = OnCanvas(place);
  canvas_.DrawBitmap(picture, graphics::Point{to.left, to.top}, paint);
}

void Compositor::DrawPicturePart(const graphics::Bitmap& picture, const IntRect& place,
                                 const IntRect& part) {
  if (part.IsEmpty() || OutsideArea(part)) return;
  // The source is counted from the picture's corner: with the place at 50, a part from 60 to 80
  // reads columns 10 to 30.
  canvas_.DrawBitmap(picture, part.Offset(-place.left, -place.top), OnCanvas(part));
}

void Compositor::Fill(const IntRect& area, graphics::Color color) {
  if (!OutsideArea(area)) canvas_.DrawRect(OnCanvas(area), {.color = color});
}

// A part of the page that cannot show, which is most of it when a little changed. Turned, it may.
bool Compositor::OutsideArea(const IntRect& part) const {
  return !part.Intersects(area_) && !canvas_.transformed();
}

const graphics::Bitmap& Compositor::Flatten(CView& view) {
  if (!view.composite_image_) {
    // If the allocation fails the bitmap is empty, and DrawPicture skips it.
    view.composite_image_ = std::make_unique<graphics::Bitmap>(
        graphics::Bitmap::Allocate(view.width_, view.height_).ValueOr({}));
    Compositor inner(*view.composite_image_, view.GetBounds(), &view);
    // Drawn at full opacity, because Paint applies the view's alpha when it draws the finished
    // picture. Doing it here as well would apply it twice.
    inner.DrawCache(view, kOpaqueAlpha);
    // The area is the whole view and not just the part being painted now, since the picture is
    // kept and used again for other areas.
    inner.PaintChildren(view, {.area = view.GetBounds()});
  }
  return *view.composite_image_;
}

graphics::Rect Compositor::OnCanvas(const IntRect& area) const {
  // In a flattened view whose bounds start at 200, a child at 230 lands at 30 on the canvas.
  return ToRect(area.Offset(-bounds_.left, -bounds_.top));
}

}  // namespace vorn::toolkit
