/*
 * Draws into small bitmaps in memory and measures what was left there: the bounds of the ink, the
 * count of one colour, the summed coverage, or the difference from a reference made another way.
 * The references come from the plain blending formula, from memmove, from the stroker's outline,
 * or from the same scene drawn at once. The fixture's canvas stays bound to the bitmap object, so
 * a test may assign new contents to the bitmap and go on drawing. Glyphs and typefaces live in
 * globals, which are released after each canvas test.
 */
#include "graphics/canvas.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "graphics/brush.h"
#include "graphics/outline.h"
#include "graphics/pixel_rows.h"
#include "graphics/typeface.h"
#include "platform/base/global.h"
#include "tests/graphics/support/pictures.h"

namespace vorn::graphics {
namespace {

using test::CountPixels;
using test::FilledBitmap;
using test::InkBounds;
using test::PixelDifference;

constexpr Color kRed = 0xFFFF0000;
constexpr Color kGreen = 0xFF00FF00;
constexpr Color kBlue = 0xFF0000FF;

// Runs of transparent, opaque and translucent pixels, so that every fast path is taken.
Bitmap Noise(int32_t width, int32_t height, std::mt19937& random) {
  Bitmap bitmap = FilledBitmap(width, height);
  Color color = 0;
  for (Pixel& pixel : bitmap.pixels()) {
    // All three choices are made for every pixel, used or not, so each pixel takes at least three
    // numbers from the generator. The second has its alpha forced to 255.
    const Color choices[] = {kTransparent, Color(random()) | kBlack, Color(random())};
    // The colour is drawn anew for about one pixel in five, which gives the runs; until the first
    // draw it is transparent.
    if (random() % 5 == 0) color = choices[random() % std::size(choices)];
    pixel = Premultiply(color);
  }
  return bitmap;
}

// Measured in whole pixels: one with alpha 128 adds about 0.5. It equals a shape's area only if
// the paint is opaque and the ground empty.
double CoveredArea(const Bitmap& bitmap) {
  double area = 0;
  for (const Pixel pixel : bitmap.pixels()) area += AlphaOf(pixel) / 255.0;
  return area;
}

class CanvasTest : public testing::Test {
 protected:
  ~CanvasTest() override { ReleaseGlobals(); }

  // Must be declared before the canvas, which is constructed from it.
  Bitmap target = FilledBitmap(64, 48);
  Canvas canvas{target};
  // Has the default seed, so every run sees the same noise.
  std::mt19937 random;
};

TEST(Geometry, RectanglesAndRotation) {
  Rect rect{0, 0, 10, 10};
  // Right and bottom edges are exclusive, so rectangles that only touch at x = 10 don't intersect.
  // Neither this failed call nor joining a rectangle of no width may change `rect`.
  EXPECT_FALSE(rect.Intersect({10, 0, 20, 10}));
  rect.Join({50, 50, 50, 60});
  EXPECT_EQ(rect, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(RoundOut({-0.5F, 1.2F, 3, 4.1F}), (IntRect{-1, 1, 3, 5}));

  const Matrix turn = Matrix::Rotation(90, {10, 10});
  // The turn takes an offset (dx, dy) from the centre to (-dy, dx): the corner (14, 12) is (4, 2)
  // away and lands at (10 - 2, 10 + 4) = (8, 14).
  EXPECT_EQ(turn.Map(Rect{10, 10, 14, 12}), (Rect{8, 10, 10, 14}));
  EXPECT_EQ((turn.Inverse() * turn).Map(rect), rect);
}

TEST(Pixels, ScalingIsRoundedExactlyAndMixingNeverSpills) {
  for (int value = 0; value <= 255; ++value) {
    for (int factor = 0; factor <= 255; ++factor) {
      const Pixel grey = value * 0x01010101U;
      // Adding 127 before dividing by 255 rounds to the nearest value: 128 * 128 = 16384 gives 64.
      // The product with 0x01010101 puts the result in all four channels without a carry, as it is
      // at most 255.
      ASSERT_EQ(ScalePixel(grey, factor), (value * factor + 127) / 255 * 0x01010101U);
      ASSERT_EQ(AlphaOf(Mix(grey | kBlack, kWhite, factor)), kOpaqueAlpha);
    }
  }
}

// Copies go by groups of pixels, so lengths and shifts that are not multiples of a group matter.
TEST(Pixels, CopiesMoveOverlappingRowsAsMemmoveDoes) {
  constexpr size_t kStart = 9;
  for (const size_t length : {0, 1, 7, 8, 13}) {
    for (const ptrdiff_t shift : {-5, -1, 1, 3, 9}) {
      // The margin on both sides equals the largest shift, so every move stays in the row: length
      // 13 shifted by 9 ends at 9 + 9 + 13 = 31, the row's size.
      std::vector<Pixel> row(length + 2 * kStart);
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<Pixel>(i * 0x01020304U);
      std::vector<Pixel> expected = row;
      Pixel* const from = row.data() + kStart;
      std::memmove(expected.data() + kStart + shift, expected.data() + kStart,
                   length * sizeof(Pixel));
      CopyPixels({from + shift, length}, {from, length});
      EXPECT_EQ(row, expected) << length << " by " << shift;
    }
  }
}

// A flat colour is blended a run of equal pixels at a time; runs of every length end somewhere
// else in a group.
TEST(Pixels, AFlatColourBlendsOverRunsAsOverSinglePixels) {
  std::vector<Pixel> row;
  // The factor's largest byte is 0x0D, and 19 * 13 = 247, so no channel carries into the next.
  // Alpha is the largest channel, as premultiplied pixels need; longer runs would break this.
  for (uint32_t run = 1; run <= 19; ++run) row.insert(row.end(), run, run * 0x0D0B0907U);
  constexpr Pixel kOver = 0x80402010;
  std::vector<Pixel> expected = row;
  for (Pixel& pixel : expected) pixel = SourceOver(kOver, pixel);
  BlendSolid(row, kOver);
  EXPECT_EQ(row, expected);
}

TEST(Bitmaps, ImpossibleSizesAreRefused) {
  EXPECT_EQ(Bitmap::Allocate(0, 5).status(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Bitmap::Allocate(5, -1).status(), EFI_INVALID_PARAMETER);
  // Each side is valid by itself, but the pixels would take 3.6 billion bytes, hence the different
  // status.
  EXPECT_EQ(Bitmap::Allocate(30000, 30000).status(), EFI_OUT_OF_RESOURCES);
}

// Over noise every pixel is new, over a flat colour the remembered results serve.
TEST_F(CanvasTest, FastPathsBlendAsThePlainFormulaDoes) {
  for (const bool flat : {false, true}) {
    for (const uint8_t alpha : {255, 128, 1}) {
      SCOPED_TRACE(testing::Message() << "alpha " << int{alpha} << (flat ? " over flat" : ""));
      const Bitmap source = Noise(61, 48, random);
      target = flat ? FilledBitmap(64, 48, 0x80402010) : Noise(64, 48, random);
      Bitmap expected = FilledBitmap(64, 48);
      std::copy(target.pixels().begin(), target.pixels().end(), expected.pixels().begin());
      // The reference is made first, while `target` still holds the ground. Drawn at (5, -3), the
      // source loses its top three rows and its last two columns, so it covers rows 0 to 44 and
      // columns 5 to 63. The rest of the copy shows whether other pixels were touched.
      for (int y = 0; y < 45; ++y) {
        for (int x = 5; x < 64; ++x) {
          expected.Row(y)[x] =
              SourceOver(ScalePixel(source.At(x - 5, y + 3), alpha), target.At(x, y));
        }
      }
      canvas.DrawBitmap(source, Point{5, -3}, {.alpha = alpha});
      EXPECT_EQ(PixelDifference(target, expected), "");
    }
  }
}

TEST_F(CanvasTest, ClipAndMatrixComeBackWithTheSavedState) {
  {
    const auto saved = canvas.Save();
    canvas.Scale(2, 3);
    canvas.ClipRect({1, 1, 5, 5});
    canvas.Fill(kRed);
    const Point triangle[] = {{0, 0}, {3, 0}, {0, 3}};
    // Comes after the fill and so leaves no mark itself, but it has to be undone with the rest
    // when `saved` goes out of scope.
    canvas.ClipPolygon(triangle);
  }
  // The clip of 1 to 5 is scaled by 2 across and 3 down. Were the scale still in force afterwards,
  // the green rectangle would start at (40, 60), below the bitmap.
  EXPECT_EQ(InkBounds(target), (IntRect{2, 3, 10, 15}));
  canvas.DrawRect({20, 20, 30, 25}, {.color = kGreen});
  EXPECT_EQ(CountPixels(target, kGreen), 50U);
}

TEST_F(CanvasTest, PolygonClipsNestAndHaveSmoothEdges) {
  const Point upper_left[] = {{0, 0}, {40, 0}, {0, 40}};
  const Point upper_right[] = {{0, 0}, {40, 0}, {40, 40}};
  canvas.ClipPolygon(upper_left);
  canvas.ClipPolygon(upper_right);
  Bitmap picture = FilledBitmap(2, 2, kBlue);
  // Even a picture marked opaque has to come out translucent where the edge of the clip cuts a
  // pixel.
  picture.set_opaque(true);
  canvas.DrawBitmap(picture, Rect{0, 0, 64, 48});
  // The triangles share the one with corners (0, 0), (40, 0) and (20, 20), whose area is 40 * 20 /
  // 2 = 400. Pixel (5, 5) lies on its diagonal edge and is half covered.
  EXPECT_NEAR(CoveredArea(target), 400, 2);
  EXPECT_EQ(target.At(20, 5), kBlue);
  EXPECT_NEAR(AlphaOf(target.At(5, 5)), 128, 2);
}

TEST_F(CanvasTest, StretchingInterpolatesAndShrinkingAverages) {
  Pixel ends[] = {kBlack, kWhite};
  canvas.DrawBitmap(Bitmap(ends, 2, 1), Rect{0, 0, 4, 3});
  // The centres of the four pixels fall at -0.25, 0.25, 0.75 and 1.25 in the source. The outer two
  // are held at the end pixels, the inner two mix them at about one and three quarters.
  const Pixel ramp[] = {kBlack, 0xFF404040, 0xFFC0C0C0, kWhite};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(target.At(x, 2), ramp[x]);

  Bitmap stripes = FilledBitmap(32, 32, kBlack);
  for (size_t i = 0; i < stripes.pixels().size(); i += 4) stripes.pixels()[i] = kWhite;
  canvas.DrawBitmap(stripes, Rect{10, 10, 18, 18});
  // Each pixel averages four columns, one of them white, so 255 / 4 gives about 0x40. The three
  // extra pixels are column 1 of the ramp above, which is three rows high.
  EXPECT_EQ(CountPixels(target, 0xFF404040), 64U + 3);
}

TEST_F(CanvasTest, APartIsDrawnAloneAndWhatItLacksStaysEmpty) {
  Pixel pixels[] = {kRed, kGreen, kBlue, kWhite};
  const Bitmap picture(pixels, 2, 2);
  // All 100 pixels must be pure green: stretching may not mix in neighbours from outside the part.
  canvas.DrawBitmap(picture, IntRect{1, 0, 2, 1}, Rect{0, 0, 10, 10});
  EXPECT_EQ(CountPixels(target, kGreen), 100U);
  // Only one of the four source pixels of this part exists. It fills its quarter of the 20 by 20
  // area, so the ink ends at 30.
  canvas.DrawBitmap(picture, IntRect{1, 1, 3, 3}, Rect{20, 20, 40, 40});
  EXPECT_EQ(CountPixels(target, kWhite), 100U);
  EXPECT_EQ(InkBounds(target), (IntRect{0, 0, 30, 30}));
}

TEST_F(CanvasTest, AQuarterTurnKeepsEveryPixel) {
  const Bitmap picture = Noise(9, 5, random);
  canvas.Rotate(90, {20, 20});
  canvas.DrawBitmap(picture, Point{20, 20});
  for (int y = 0; y < 5; ++y) {
    // A source pixel (x, y) starts y below the centre and, after the turn, lies between 20 - y - 1
    // and 20 - y across, which is column 19 - y.
    for (int x = 0; x < 9; ++x) ASSERT_EQ(target.At(19 - y, 20 + x), picture.At(x, y));
  }
}

TEST_F(CanvasTest, ColorMatrixWorksOnUnmultipliedColours) {
  // Red moves to green, blue becomes a constant 64 (0x40) and alpha stays. Working on
  // premultiplied red would give a green of about 0x80 instead of 0xFF before the result is
  // multiplied again.
  const ColorMatrix red_to_green = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 1, 0};
  canvas.DrawBitmap(FilledBitmap(1, 1, 0x80FF0000), Point{}, {.color_matrix = &red_to_green});
  EXPECT_EQ(target.At(0, 0), Premultiply(0x8000FF40));
}

TEST_F(CanvasTest, LevelAndUprightLinesCoverWholePixels) {
  // Width 0 still gives a line one pixel wide. Width 3 at y = 1 would reach from -0.5 to 2.5, but
  // has to cover rows 0 to 2 whole, just as it does at y = 1.5.
  const struct {
    Point from, to;
    float width;
    IntRect covered;
  } cases[] = {{{0, 47}, {64, 47}, 0, {0, 47, 64, 48}},
               {{63, 48}, {63, 0}, 1, {63, 0, 64, 48}},
               {{0, 1}, {64, 1}, 3, {0, 0, 64, 3}},
               {{0, 1.5F}, {64, 1.5F}, 3, {0, 0, 64, 3}},
               {{32, 0}, {32, 48}, 64, {0, 0, 64, 48}}};
  for (const auto& line : cases) {
    target.Erase();
    canvas.DrawLine(line.from, line.to, {.color = kRed, .stroke_width = line.width});
    EXPECT_EQ(InkBounds(target), line.covered);
    EXPECT_EQ(CountPixels(target, kRed), size_t(line.covered.width()) * line.covered.height());
  }
}

TEST_F(CanvasTest, ShapesCoverTheirAreas) {
  // Erases the bitmap once it is measured, so a pixel count of the same shape has to come before
  // this call.
  const auto area = [&] {
    const double covered = CoveredArea(target);
    target.Erase();
    return covered;
  };
  // The radius is cut to half the side, which leaves a circle of radius 20 with an area of 1256.6.
  // Its stroke of width 2 below covers 2 * 20 * 3.1416 * 2 = 251.3.
  canvas.DrawRoundRect({4, 4, 44, 44}, 100, {});
  EXPECT_NEAR(area(), 1256.6, 10);
  canvas.DrawRoundRect({4, 4, 44, 44}, 20, {.style = PaintStyle::kStroke, .stroke_width = 2});
  EXPECT_NEAR(area(), 251.3, 3);
  canvas.DrawRect({4.5F, 4.5F, 14.5F, 14.5F}, {.style = PaintStyle::kStroke, .stroke_width = 1});
  // The stroke lies between squares of side 11 and 9: 121 - 81 = 40 whole pixels.
  EXPECT_EQ(CountPixels(target, kBlack), 40U);
  EXPECT_EQ(area(), 40);

  // The repeated point makes a segment of no length, which must not disturb the join. The others
  // are 50 and 20 long, so a width of 2 covers 140.
  const Point corner[] = {{5, 5}, {35, 45}, {35, 45}, {55, 45}};
  canvas.DrawPolyline(corner, {.stroke_width = 2});
  EXPECT_NEAR(area(), 140, 2);
  canvas.DrawPolyline(corner, {.stroke_width = 2, .anti_alias = false});
  EXPECT_EQ(CountPixels(target, kBlack) + CountPixels(target, 0), target.pixels().size());
}

// A border on pixel edges is put down as bands; they must leave what the stroker's outline would.
TEST_F(CanvasTest, AStraightBorderLooksAsItsStrokedOutline) {
  struct Case {
    Rect rect;
    float width;
    Paint paint;
    IntRect clip;
  };
  const RadialGradient glow{{20, 20}, 30, kWhite, WithAlpha(kBlue, 0x40)};
  // Translucent paints matter here: a corner put down by two bands would be blended twice and show
  // as a difference. The third case has its left and bottom sides cut off by the clip.
  const Case cases[] = {
      {{4.5F, 4.5F, 14.5F, 14.5F}, 1, {.color = 0x80FF8000}, target.bounds()},
      {{0.5F, 0.5F, 63.5F, 47.5F}, 1, {.color = kRed, .anti_alias = false}, target.bounds()},
      {{3, 5, 40, 30}, 2, {.color = 0xC000FF00}, {10, 0, 64, 20}},
      {{6.5F, 6.5F, 50.5F, 40.5F}, 3, {.gradient = glow}, target.bounds()},
      {{10.5F, 10.5F, 12.5F, 30.5F}, 1, {.color = 0x6020A0FF}, target.bounds()},
  };
  for (const Case& each : cases) {
    // Kept constant and copied for each call of `ground`, so both drawings start on the same
    // noise.
    const std::mt19937 seed(random());
    const auto ground = [&] {
      std::mt19937 same = seed;
      return Noise(target.width(), target.height(), same);
    };
    Paint paint = each.paint;
    paint.style = PaintStyle::kStroke;
    paint.stroke_width = each.width;

    target = ground();
    {
      const Canvas::SavedState saved(canvas);
      canvas.ClipRect(ToRect(each.clip));
      canvas.DrawRect(each.rect, paint);
    }
    Bitmap stroked = ground();
    IntRect drawn;
    // Goes round the canvas: the spans of the stroked outline are handed straight to a brush with
    // the same paint and clip.
    const Brush brush(Blitter(&stroked, each.clip, nullptr, drawn), paint, Matrix());
    Outline::RoundRect(each.rect, 0, Matrix())
        .Stroked(each.width, true)
        .Rasterize(each.clip, paint.anti_alias,
                   [&](int32_t x, int32_t y, int32_t length, uint8_t coverage) {
                     brush.DrawSpan(x, y, length, coverage);
                   });
    EXPECT_EQ(PixelDifference(target, stroked), "") << each.rect.left << " " << each.width;
  }
}

TEST_F(CanvasTest, AGradientFadesWithTheDistance) {
  const RadialGradient glow{{0.5F, 0.5F}, 50, kWhite, WithAlpha(kWhite, 0)};
  canvas.DrawRect({0, 0, 64, 48}, {.gradient = glow});
  // The gradient's centre is the centre of pixel (0, 0). Pixel (15, 20) is 25 away, half the
  // radius, and (40, 40) is about 56.6 away, beyond its end.
  EXPECT_EQ(target.At(0, 0), kWhite);
  EXPECT_NEAR(AlphaOf(target.At(15, 20)), 128, 2);
  EXPECT_EQ(target.At(40, 40), kTransparent);
}

TEST_F(CanvasTest, BlurStylesKeepTheirSideOfTheEdge) {
  const struct {
    BlurStyle style;
    int outside, inside;
  } cases[] = {{BlurStyle::kNormal, 102, 153},
               {BlurStyle::kSolid, 102, 255},
               {BlurStyle::kOuter, 102, 0},
               {BlurStyle::kInner, 0, 153}};
  for (const auto& blur : cases) {
    target.Erase();
    canvas.DrawRect({10, 10, 40, 40}, {.blur = {4, blur.style}});
    // These two pixels lie half a pixel outside the left edge and half a pixel inside the bottom
    // one, so the normal style's values add up to 255.
    EXPECT_NEAR(AlphaOf(target.At(9, 25)), blur.outside, 1);
    EXPECT_NEAR(AlphaOf(target.At(25, 39)), blur.inside, 1);
    EXPECT_EQ(InkBounds(target), (IntRect{10, 10, 40, 40}).Grown(blur.outside ? 4 : 0));
  }
}

TEST_F(CanvasTest, DrawingInClippedPiecesEqualsDrawingAtOnce) {
  const Bitmap picture = Noise(23, 17, random);
  const auto scene = [&](Canvas& on) {
    on.DrawBitmap(picture, Rect{-7, -3, 70, 41});
    on.DrawRoundRect({8, 8, 50, 40}, 6, {.color = 0x80FF8040, .blur = {5, BlurStyle::kOuter}});
    on.DrawRect({0, 20, 64, 30}, {.gradient = {{30, 25}, 20, kRed, 0}});
    on.DrawText(u"Vorn", {10, 30}, {.color = kWhite, .blur = {2}, .text_size = 20});
    on.Rotate(33, {30, 20});
    on.ClipRect({15, 5, 50, 35});
    on.DrawBitmap(picture, Rect{10, 10, 55, 40}, {.alpha = 200});
  };
  Bitmap whole = FilledBitmap(64, 48);
  Canvas at_once(whole);
  scene(at_once);
  for (int y = 0; y < 48; y += 11) {
    for (int x = 0; x < 64; x += 13) {
      // The scene leaves its canvas rotated and clipped, so each piece needs its own saved state.
      const auto saved = canvas.Save();
      canvas.ClipRect(Rect::FromSize(x, y, 13, 11));
      scene(canvas);
    }
  }
  EXPECT_EQ(PixelDifference(target, whole), "");
}

TEST_F(CanvasTest, AbsurdCoordinatesDoNoHarm) {
  const float values[] = {0, 1, -3, 20.5F, 64, 1e4F, -1e9F, 1e30F, __builtin_nanf("")};
  const auto any = [&] { return values[random() % std::size(values)]; };
  const Bitmap picture = Noise(5, 4, random);
  // Bound to no bitmap; every tenth round draws on it.
  Canvas unbound;
  // Nothing is compared: the test passes if every call returns, whatever mix of huge values and
  // NaN it was given.
  for (int round = 0; round < 1500; ++round) {
    Canvas& on = round % 10 == 0 ? unbound : canvas;
    const auto saved = on.Save();
    if (round % 3 == 0) on.Scale(any(), any());
    if (round % 4 == 0) on.Rotate(any(), {any(), any()});
    if (round % 5 == 0) on.ClipRect({any(), any(), any(), any()});
    const Paint paint{.style = PaintStyle(round % 2),
                      .stroke_width = any(),
                      .gradient = {{any(), any()}, any(), kRed, kBlue},
                      .blur = {round % 7 == 0 ? 3 : 0}};
    on.DrawBitmap(picture, Rect{any(), any(), any(), any()});
    on.DrawRoundRect({any(), any(), any(), any()}, any(), paint);
    on.DrawLine({any(), any()}, {any(), any()}, paint);
    on.DrawText(u"i", {any(), any()}, paint);
  }
}

TEST_F(CanvasTest, TextStandsOnItsBaselineAndAGlyphIsMadeOnce) {
  const Paint paint{.color = kRed, .text_size = 20};
  GlyphCache& glyphs = GlyphsOf(paint);
  const Glyph& letter = glyphs.GlyphOf(U'H');
  EXPECT_EQ(canvas.DrawText(u"HH", {5, 30}, paint), 2 * letter.advance / kFixedOne);
  // The bottom edge is exclusive, so the letters' last row is 29, just above the baseline.
  EXPECT_EQ(InkBounds(target).bottom, 30);
  EXPECT_GT(CountPixels(target, kRed), 0U);
  EXPECT_LT(glyphs.metrics().ascent, -InkBounds(target).height());
  // The same address shows that drawing neither made the glyph again nor moved it. The reference
  // isn't used after the purge below.
  EXPECT_EQ(&glyphs.GlyphOf(U'H'), &letter);

  PurgeGlyphCache();
  Bitmap again = FilledBitmap(64, 48);
  Canvas(again).DrawText(u"HH", {5, 30}, paint);
  EXPECT_EQ(PixelDifference(again, target), "");
  EXPECT_EQ(Typeface::FromMemory(EmbeddedFontData().first(100)).status(), EFI_UNSUPPORTED);
}

// The face keeps a set-up for each size in use, and sets the one used longest ago up afresh when
// it needs another: neither may leave a trace in another size's glyphs.
TEST_F(CanvasTest, SizesInTurnMakeTheGlyphsThatEachMakesAlone) {
  const auto draw = [](Typeface& typeface, int32_t size) {
    Bitmap bitmap = FilledBitmap(64, 48);
    Canvas(bitmap).DrawText(u"Hg", {4, 36},
                            {.color = kRed, .typeface = &typeface, .text_size = size});
    return bitmap;
  };
  const auto expect_alike = [&](int32_t size) {
    // A fresh typeface that only ever sees this size, so no other size can have left a trace in
    // it.
    const auto alone = *Typeface::FromMemory(EmbeddedFontData());
    const Bitmap expected = draw(*alone, size);
    // Without its glyphs, the default typeface makes them again from its set-up for the size.
    PurgeGlyphCache();
    EXPECT_EQ(PixelDifference(draw(Typeface::Default(), size), expected), "") << "at " << size;
  };
  // One size comes back between the others, more of which than are kept.
  constexpr int32_t kComingBack = 13;
  // Size 13 follows each of the 14 sizes, so it stays in recent use while the others push one
  // another out.
  for (int32_t size = 9; size <= 22; ++size) {
    expect_alike(size);
    expect_alike(kComingBack);
  }
}

}  // namespace
}  // namespace vorn::graphics
