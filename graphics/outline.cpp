/*
 * Builds shapes as FreeType outlines, strokes them and turns them into spans or a mask. Corners
 * are mapped to target pixels as they are added, so all later steps, stroke widths included, work
 * in those pixels. Points, tags and contour ends lie in three vectors, which View lends to
 * FreeType without copying; a view is good only until they are resized.
 */
#include "graphics/outline.h"

#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>

#include "platform/base/global.h"

namespace vorn::graphics {
namespace {

// The rasteriser names columns in 16 bits.
constexpr int32_t kFarthest = 16000 * kSubpixels;

// FreeType counts points in 16 bits, and its stroker makes several out of each.
constexpr size_t kMostCorners = 4096;

// How far from a corner the control points of a quarter circle lie, as a part of its radius.
constexpr float kArcControl = 1 - 0.5522847F;

// 4 in 16.16 fixed point.
constexpr FT_Fixed kMiterLimit = 4 << 16;
constexpr uint8_t kHalfCovered = 128;

struct Rasterizer {
  FreeTypeLibrary library = OpenFreeType();
};

// 1.5 pixels become 96. The clamp keeps coordinates within 16000 pixels of the origin.
FT_Pos ToSubpixels(float pixels) {
  return std::clamp(Round(pixels * kSubpixels), -kFarthest, kFarthest);
}

struct SpanReceiver {
  const Outline::SpanSink& sink;
  bool anti_alias;
};

// FreeType's callback; `context` is the receiver that Rasterize passes as `user`.
void ReceiveSpans(int y, int count, const FT_Span* spans, void* context) {
  const auto& receiver = *static_cast<const SpanReceiver*>(context);
  for (const FT_Span& span : std::span(spans, count)) {
    if (receiver.anti_alias) {
      receiver.sink(span.x, y, span.len, span.coverage);
    } else if (span.coverage >= kHalfCovered) {
      // Without antialiasing a pixel is all or nothing: coverage 128 becomes opaque, 127 is
      // dropped.
      receiver.sink(span.x, y, span.len, kOpaqueAlpha);
    }
  }
}

}  // namespace

Outline Outline::Polygon(std::span<const Point> corners, const Matrix& matrix) {
  Outline outline;
  // Corners beyond the limit are dropped, and the contour closes from the last one kept.
  for (const Point corner : corners.first(std::min(corners.size(), kMostCorners))) {
    outline.Add(matrix.Map(corner), FT_CURVE_TAG_ON);
  }
  outline.EndContour();
  return outline;
}

Outline Outline::RoundRect(const Rect& rect, float radius, const Matrix& matrix) {
  const Point corners[] = {{rect.left, rect.top},
                           {rect.right, rect.top},
                           {rect.right, rect.bottom},
                           {rect.left, rect.bottom}};
  // At most half the shorter side, so that neighbouring arcs don't overlap: 100 by 20 with radius
  // 30 gets 10.
  radius = std::min({radius, rect.width() / 2, rect.height() / 2});
  // Written so that not a number, like 0 or less, gives plain corners.
  if (!(radius > 0)) return Polygon(corners, matrix);

  Outline outline;
  Point heading{0, -1};  // Up the left side, then a right turn at each corner.
  for (const Point corner : corners) {
    const auto add = [&](float distance, Tag tag) {
      const Point point{corner.x + heading.x * distance, corner.y + heading.y * distance};
      outline.Add(matrix.Map(point), tag);
    };
    // Two points before the turn and two after it make one cubic arc. For a corner at (0, 0) and
    // radius 10 they are (0, 10), (0, 4.48), (4.48, 0) and (10, 0). The straight sides arise
    // between one arc's end and the next one's start.
    add(-radius, FT_CURVE_TAG_ON);
    add(-radius * kArcControl, FT_CURVE_TAG_CUBIC);
    heading = {-heading.y, heading.x};
    add(radius * kArcControl, FT_CURVE_TAG_CUBIC);
    add(radius, FT_CURVE_TAG_ON);
  }
  outline.EndContour();
  return outline;
}

Outline Outline::Stroked(float width, bool closed) const {
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(Global<Rasterizer>().library.get(), &stroker) != 0) return {};
  // Frees the stroker on every return below.
  const FreeTypeOwner<FT_Stroker, FT_Stroker_Done> owner(stroker);
  // The stroker takes the distance from the path to the edge, hence half the width. Closed paths
  // get mitred corners, open ones round joins and flat ends.
  FT_Stroker_Set(stroker, ToSubpixels(width / 2), FT_STROKER_LINECAP_BUTT,
                 closed ? FT_STROKER_LINEJOIN_MITER_FIXED : FT_STROKER_LINEJOIN_ROUND, kMiterLimit);

  FT_Outline path = View();
  FT_UInt points = 0;
  FT_UInt contours = 0;
  // The points must fit the 16-bit indices of contour ends; a larger stroke becomes an empty
  // outline.
  if (FT_Stroker_ParseOutline(stroker, &path, !closed) != 0 ||
      FT_Stroker_GetCounts(stroker, &points, &contours) != 0 || points > INT16_MAX) {
    return {};
  }

  Outline stroke;
  stroke.points_.resize(points);
  stroke.tags_.resize(points);
  stroke.contour_ends_.resize(contours);
  // Taken after the resizing, because the export writes through its pointers. Only this view's
  // counts start at 0; the stroke's own follow from its vectors' sizes.
  FT_Outline room = stroke.View();
  room.n_points = room.n_contours = 0;  // The stroker appends.
  FT_Stroker_Export(stroker, &room);
  return stroke;
}

void Outline::Rasterize(const IntRect& clip, bool anti_alias, const SpanSink& sink) const {
  FT_Outline outline = View();
  const IntRect area = Bounds().Intersection(clip);
  if (area.IsEmpty()) return;
  // Lives on the stack, which is enough because rendering ends before this method returns.
  SpanReceiver receiver{sink, anti_alias};
  FT_Raster_Params parameters{
      .flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP,
      .gray_spans = ReceiveSpans,
      .user = &receiver,
      .clip_box = {area.left, area.top, area.right, area.bottom}};
  // In direct mode spans go to the callback instead of a bitmap. Rows need no flipping: y goes in
  // growing downwards and comes back the same way.
  FT_Outline_Render(Global<Rasterizer>().library.get(), &outline, &parameters);
}

Mask Outline::ToMask(const IntRect& clip, bool anti_alias) const {
  Mask mask(Bounds().Intersection(clip));
  // Clipping to the mask's own bounds keeps each span within its row. If the mask is empty, so is
  // the clip, and the sink isn't called.
  Rasterize(mask.bounds(), anti_alias, [&](int32_t x, int32_t y, int32_t length, uint8_t coverage) {
    std::fill_n(mask.Row(x, y).begin(), length, coverage);
  });
  return mask;
}

IntRect Outline::Bounds() const {
  const FT_Outline outline = View();
  FT_BBox box;
  // This box also takes in the curves' control points, so it may be larger than the shape but
  // doesn't cut it. Without points it is empty.
  FT_Outline_Get_CBox(&outline, &box);
  const auto pixels = [](FT_Pos subpixels) { return static_cast<float>(subpixels) / kSubpixels; };
  return RoundOut({pixels(box.xMin), pixels(box.yMin), pixels(box.xMax), pixels(box.yMax)});
}

void Outline::Add(Point point, Tag tag) {
  points_.push_back({ToSubpixels(point.x), ToSubpixels(point.y)});
  tags_.push_back(tag);
}

void Outline::EndContour() {
  // A contour is named by the index of its last point: the first four points end at 3.
  if (!points_.empty()) contour_ends_.push_back(static_cast<Index>(points_.size() - 1));
}

// FreeType's struct has no const pointers, hence the casts; only Stroked has it write through
// them, into its own new outline. The flags stay 0, which selects the nonzero winding rule, so
// parts of a stroke that overlap in the same direction stay filled.
FT_Outline Outline::View() const {
  return {.n_contours = static_cast<Index>(contour_ends_.size()),
          .n_points = static_cast<Index>(points_.size()),
          .points = const_cast<FT_Vector*>(points_.data()),
          .tags = const_cast<Tag*>(tags_.data()),
          .contours = const_cast<Index*>(contour_ends_.data())};
}

}  // namespace vorn::graphics
