/*
 * Checks drawing by its results: the pixels on an emulated display, the areas copied to it, and
 * the pixel caches that views keep. Most tests build a few views under the desktop, change them,
 * and compare the screen with a full repaint, a simple layer-by-layer painter or numbers worked
 * out by hand. The pixel readers are called straight after a change, so the tests count on them to
 * bring the screen up to date first. RenderAfresh only marks views dirty, so a paint request for
 * the desktop follows it wherever a complete repaint is the yardstick. The random tests take their
 * seed as the test parameter, which makes a failing round repeatable.
 */
#include <random>

#include "graphics/canvas.h"
#include "tests/toolkit/support/toolkit_test.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/screen_buffer.h"
#include "toolkit/core/shape.h"
#include "toolkit/core/surface.h"
#include "toolkit/text/text_element.h"

namespace vorn::toolkit {
namespace {

using graphics::Bitmap;
using graphics::IntRect;
using graphics::kBlack;
using graphics::kWhite;
using Area = test::Display::Area;

constexpr graphics::Color kRed = 0xFFFF0000;
constexpr graphics::Color kBlue = 0xFF0000FF;

// Paints a patch that is smaller than its view.
class Patch : public CElement {
 public:
  Patch(CView& parent, graphics::Color color) : CElement(parent), color_(color) {
    view().SetDrawsContent(true);
  }

  void Paint(graphics::Canvas& canvas) override {
    ++paints;
    // The patch covers x 5 to 45 and y 5 to 25 whatever the size of the view, so tests probe (20,
    // 15) for its colour, and its corners stay unpainted.
    canvas.DrawRoundRect({5, 5, 45, 25}, 6, {.color = color_});
    // The hook is taken out before it is called, so it runs once even when what it does leads to
    // another Paint of the same view.
    if (on_paint) std::exchange(on_paint, {})();
  }

  int paints = 0;
  std::function<void()> on_paint;

 private:
  graphics::Color color_;
};

class RenderingTest : public test::ToolkitTest {
 protected:
  static CRenderManager& manager() { return CRenderManager::GetInstance(); }

  // Settling first lets pending passes reach the display. Taking the list leaves it empty, so each
  // call tells only of what was copied since the last one.
  std::vector<Area> Drawn() {
    Settle();
    return std::exchange(firmware.display().drawn, {});
  }

  // A line in the colour of setup's text, in a view 20 high.
  static CTextElement& AddText(CView& parent, Position at, int32_t width,
                               std::u16string_view words) {
    CTextElement& text = Create<CTextElement>(parent);
    text.view().SetPosition(at);
    text.view().SetSize(width, 20);
    text.view().SetForeground(0xFFE8EEF4);
    text.SetText(words);
    return text;
  }

  // Painted twice more from the caches, the screen looks as it did.
  void ExpectRepaintsAlike(const std::vector<uint32_t>& looked) {
    // The first repaint may itself change what a cache holds, such as on_floor, so a second one
    // shows that the changed cache paints the same picture.
    for (int repaint = 0; repaint < 2; ++repaint) {
      manager().RequestPaint(desktop());
      EXPECT_TRUE(ScreenPixels() == looked);
    }
  }
};

// Changes a random view of a small screen in a random way.
class Scrambler {
 public:
  Scrambler(CView& root, uint32_t seed) : root_(root), random_(seed) {}

  void Step() {
    // Removing a view can take its descendants along, so several handles may be empty by now. They
    // go before any pick, which lets the code below dereference whatever it picks.
    std::erase_if(views_, [](const Weak<CView>& view) { return !view; });
    // Below eight views a step only adds, so the tree cannot die out. Above that, one step in six
    // adds, against a removal in one of fifteen changes.
    if (views_.size() < 8 || Pick(0, 5) == 0) return Add();
    CView& view = *views_[Pick(0, views_.size() - 1)];
    switch (Pick(0, 14)) {
      case 0: return view.SetX(Pick(-80, 140));
      case 1: return view.SetY(Pick(-60, 100));
      case 2: return view.SetPosition({Pick(-20, 60), Pick(-20, 40)});
      // One width in five is zero, so that empty views turn up often enough to matter.
      case 3: return view.SetWidth(Pick(0, 4) == 0 ? 0 : Pick(1, 200));
      case 4: return view.SetHeight(Pick(0, 140));
      case 5: return view.SetAlpha(Pick(0, 1) ? 255 : Pick(0, 255));
      case 6: return view.SetVisible(Pick(0, 2) != 0);
      case 7: return view.SetClip(Pick(0, 1));
      case 8: return view.SetBackground(AnyColor());
      case 9: return view.BringToFront();
      case 10: return view.SendToBack();
      // Half of the picks set the view upright again, which keeps plain rectangles in the mix
      // beside the rotated ones.
      case 11: return view.SetRotation(Pick(0, 1) ? 0 : Pick(0, 359));
      case 12: return view.SetPivot({Pick(0, 30), Pick(0, 30)});
      case 13: return view.SetComposite(Pick(0, 2) == 0);
      // The root is not among views_, so it cannot be removed here.
      default: return view.Remove();
    }
  }

  // Both ends are included, and most must not be below least, or the remainder is taken by zero or
  // a wrong count. Pick(-80, 140) has 221 outcomes: a remainder of 5 gives -75, the unsigned sum
  // wrapping round and coming back negative when it is narrowed.
  int32_t Pick(int32_t least, int32_t most) { return least + random_() % (most - least + 1); }

 private:
  graphics::Color AnyColor() {
    // One colour is fully transparent, one has a random alpha and one is forced opaque. Both
    // random numbers are drawn whichever colour is picked.
    const graphics::Color colors[] = {0, static_cast<uint32_t>(random_()),
                                      static_cast<uint32_t>(random_()) | kBlack};
    return colors[Pick(0, 2)];
  }

  void Add() {
    // With no views yet the test for emptiness comes first and avoids a pick from 0 to -1.
    // Otherwise a third of the new views go under the root and the rest nest deeper.
    CView& parent = views_.empty() || Pick(0, 2) == 0 ? root_ : *views_[Pick(0, views_.size() - 1)];
    CView& view = Pick(0, 1) ? parent.AddChild() : Create<Patch>(parent, AnyColor()).view();
    view.SetPosition({Pick(-20, 80), Pick(-20, 60)});
    view.SetSize(Pick(1, 120), Pick(1, 90));
    view.SetBackground(AnyColor());
    // The tree owns the view. Only a weak handle is kept, because removing an ancestor can end the
    // view's life without this class being told.
    views_.emplace_back(&view);
  }

  CView& root_;
  std::mt19937 random_;
  std::vector<Weak<CView>> views_;
};

// Marks the whole subtree dirty, parents before children, so that no view is shown from an old
// cache. It paints nothing by itself.
void RenderAfresh(CView& view) {
  view.MarkDirty();
  for (CView& child : view.Children()) RenderAfresh(child);
}

class RandomChangesTest : public RenderingTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(RandomChangesTest, DirtyRectanglesGiveWhatAFullRepaintGives) {
  firmware.display().SetModes({{160, 120}});
  ASSERT_OK(CDesktop::GetInstance().Open(firmware.display()));
  manager().RequestPaint(desktop());
  Settle();
  // Counted once the empty desktop has been painted, so that what the desktop itself holds is part
  // of the baseline compared at the end.
  const size_t blocks = firmware.pool().live_blocks();

  Scrambler scrambler(desktop(), GetParam());
  for (int round = 0; round < 150; ++round) {
    for (int steps = scrambler.Pick(1, 6); steps > 0; --steps) {
      scrambler.Step();
      // With zero passes several changes pile up before the next one, and with one pass a change
      // may be rendered alone. Both ways of gathering dirty rectangles are covered.
      RunPasses(scrambler.Pick(0, 1));
    }
    // This picture must be read before everything is marked dirty, since it is the one that came
    // from the dirty rectangles alone.
    const std::vector<uint32_t> by_rectangles = ScreenPixels();
    RenderAfresh(desktop());
    manager().RequestPaint(desktop());
    ASSERT_TRUE(ScreenPixels() == by_rectangles) << "in round " << round;
  }

  desktop().RemoveChildren();
  EXPECT_EQ(CountPixels(desktop().GetBounds(), kBlack), 160U * 120);
  // The views are gone, so whatever their caches took from the pool must have been given back.
  EXPECT_EQ(firmware.pool().live_blocks(), blocks);
}

// The end of the range is left out, so the seeds are 1, 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomChangesTest, testing::Range(1U, 5U));

TEST_F(RenderingTest, ACursorMoveCopiesOnlyItsOldAndNewRectangles) {
  Patch& below = Create<Patch>(desktop(), kRed);
  // The patch's view fills the screen, so rendering what lies under the cursor again would show in
  // its paint count.
  below.view().SetSize(1024, 768);
  manager().SetCursorView(
      &AddBox(CDesktop::GetInstance().GetScreenRoot(), {10, 10}, 32, 32, kBlue));
  // Throws away the areas of the first painting, so that the next call lists the move alone.
  Drawn();

  MovePointer({300, 200});
  // Two areas of 32 by 32 are copied rather than one rectangle round both, which would be 322 by
  // 222.
  EXPECT_EQ(Drawn(), (std::vector<Area>{{10, 10, 32, 32}, {300, 200, 32, 32}}));
  EXPECT_EQ(PixelAt({20, 15}), kRed);
  EXPECT_EQ(PixelAt({300, 200}), kBlue);
  EXPECT_EQ(below.paints, 1);

  MovePointer({1010, 760});
  // Near the corner only 1024 - 1010 = 14 columns and 768 - 760 = 8 rows are left, so the area is
  // cut to the screen.
  EXPECT_EQ(Drawn().back(), (Area{1010, 760, 14, 8}));
  EXPECT_TRUE(Drawn().empty());
}

TEST(DirtyRegionTest, MergesUntilDisjointAndOverflowsIntoTheWholeScreen) {
  constexpr IntRect kScreen{0, 0, 1024, 768};
  DirtyRegion region;
  // Nothing of this rectangle lies on the screen, so after clipping there is nothing to store.
  region.Add({2000, 0, 2010, 10}, kScreen);
  EXPECT_TRUE(region.empty());

  // The third touches only the second, but together they reach the first.
  region.Add({0, 0, 10, 10}, kScreen);
  region.Add({20, 0, 30, 30}, kScreen);
  // Joined with the second it becomes {5, 0, 30, 30}, which now overlaps the first. Merging has to
  // start over after each union, or two overlapping rectangles would remain.
  region.Add({5, 20, 25, 30}, kScreen);
  ASSERT_EQ(region.rects().size(), 1U);
  EXPECT_EQ(region.rects()[0], (IntRect{0, 0, 30, 30}));

  // Each is 10 wide and they start 20 apart, so none touch: 39 new ones and the merged one make
  // 40.
  for (int32_t index = 1; index < 40; ++index) {
    region.Add(IntRect::FromSize(index * 20, 100, 10, 10), kScreen);
  }
  EXPECT_EQ(region.rects().size(), 40U);
  // This is the forty-first separate rectangle, one more than the region keeps, and the whole
  // screen takes the place of them all.
  region.Add({0, 500, 10, 510}, kScreen);
  ASSERT_EQ(region.rects().size(), 1U);
  EXPECT_EQ(region.rects()[0], kScreen);
}

// What painting each view's fill over what lies below gives, one layer after the other.
void PaintLayers(const CView& view, IntRect clip, std::vector<uint32_t>& screen, int32_t width) {
  // Returning here skips the children as well, since a hidden view hides its whole subtree.
  if (!view.IsVisible()) return;
  const IntRect bounds = view.GetBounds();
  const IntRect area = bounds.Intersection(clip);
  const graphics::Pixel fill = graphics::Premultiply(view.GetBackground());
  for (int32_t y = area.top; y < area.bottom && !area.IsEmpty(); ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      // The outermost clip is the desktop's bounds and empty areas are skipped above, so the index
      // stays inside the vector.
      uint32_t& pixel = screen[y * width + x];
      pixel = graphics::SourceOver(fill, pixel);
    }
  }
  // Only a clipping view narrows the area for its children. The clip is a copy, so the view's
  // siblings still get the one their parent passed on.
  if (view.GetClip()) clip = area;
  // From the first child to the last, so later siblings cover earlier ones.
  for (const CView* child = view.GetFirstChild(); child; child = child->GetNextSibling()) {
    PaintLayers(*child, clip, screen, width);
  }
}

class FlatFillsTest : public RenderingTest, public testing::WithParamInterface<uint32_t> {};

// Fills on flat colour are put down once, opaque, and leave out what opaque children cover.
TEST_P(FlatFillsTest, GiveWhatPaintingEachLayerOverTheLastGives) {
  constexpr int32_t kWidth = 160;
  constexpr int32_t kHeight = 120;
  firmware.display().SetModes({{kWidth, kHeight}});
  ASSERT_OK(CDesktop::GetInstance().Open(firmware.display()));
  std::mt19937 random(GetParam());
  const auto pick = [&](int32_t least, int32_t most) {
    return least + static_cast<int32_t>(random() % (most - least + 1));
  };
  const auto any_color = [&] {
    const auto bits = static_cast<graphics::Color>(random());
    // The four kinds are nothing, a quarter opaque, any alpha and fully opaque, because each gives
    // a different reason to paint, blend or leave out a fill.
    const graphics::Color colors[] = {graphics::kTransparent, 0x40000000 | (bits & 0xFFFFFF), bits,
                                      kBlack | bits};
    return colors[pick(0, 3)];
  };

  for (int round = 0; round < 20; ++round) {
    desktop().RemoveChildren();
    // An opaque page over the whole screen gives each later fill a flat colour to lie on. It also
    // keeps the list of possible parents from being empty.
    std::vector<CView*> views{&AddBox(desktop(), {0, 0}, kWidth, kHeight, 0xFF0E141B)};
    for (int count = pick(3, 30); count > 0; --count) {
      CView& parent = *views[pick(0, views.size() - 1)];
      CView& view =
          AddBox(parent, {pick(-10, 90), pick(-10, 70)}, pick(1, 90), pick(1, 70), any_color());
      view.SetClip(pick(0, 1) == 0);
      view.SetVisible(pick(0, 5) != 0);
      views.push_back(&view);
    }
    std::vector<uint32_t> expected(kWidth * kHeight, kBlack);
    PaintLayers(desktop(), desktop().GetBounds(), expected, kWidth);
    ASSERT_TRUE(ScreenPixels() == expected) << "in round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FlatFillsTest, testing::Range(1U, 5U));

TEST_F(RenderingTest, TextOnFlatColourIsLaidOnItOnceAndLooksTheSame) {
  manager().RequestPaint(desktop());
  CView& page = AddBox(desktop(), {0, 0}, 400, 300, 0xFF0E141B);
  // The row is white at an alpha of 0x33, one fifth, over an opaque page. What lies under the text
  // is therefore still one flat colour.
  CView& row = AddBox(page, {10, 10}, 300, 36, 0x33FFFFFF);
  // Wider than the row, as long as what it draws is not.
  CTextElement& text = AddText(row, {8, 8}, 500, u"Wake on LAN");
  ExpectRepaintsAlike(ScreenPixels());
  // By now the cache keeps the text already laid on the colour below it.
  EXPECT_FALSE(text.view().GetCache().on_floor.empty());

  // On another colour it is blended again, and then laid on that.
  row.SetBackground(0x40F08040);
  const std::vector<uint32_t> changed = ScreenPixels();
  EXPECT_TRUE(text.view().GetCache().on_floor.empty());
  ExpectRepaintsAlike(changed);
  // A rendering from scratch must agree too, or the repaints above would only have proved that the
  // caches agree with themselves.
  RenderAfresh(desktop());
  manager().RequestPaint(desktop());
  EXPECT_TRUE(ScreenPixels() == changed);
}

// Where a text hangs over its row's edge, only what lies on the row is laid on the row's colour;
// the rest is blended on what lies below it there.
TEST_F(RenderingTest, TextOverTheEdgeOfItsRowIsLaidOnlyWhereItLiesOnTheRow) {
  struct Placement {
    const char* what;
    Position at;
    bool panel_clips;
  };
  // In the last placement the text starts at y 20 + 8 - 9 = 19, which is nine pixels above the row
  // and one above the panel, so it crosses two edges at once.
  const Placement placements[] = {
      {"past the right edge, cut by the panel", {8, 8}, true},
      {"past the right edge, in full", {8, 8}, false},
      {"over the top and left edges", {-6, -9}, false},
  };
  for (const Placement& placement : placements) {
    SCOPED_TRACE(placement.what);
    desktop().RemoveChildren();
    manager().RequestPaint(desktop());
    CView& page = AddBox(desktop(), {0, 0}, 400, 300, 0xFF0E141B);
    CView& panel = AddBox(page, {40, 20}, 160, 200, 0xE017212C);
    panel.SetClip(placement.panel_clips);
    CView& row = AddBox(panel, {8, 8}, 120, 36, 0x33FFFFFF);
    // The row ends at 8 + 120 = 128 within the panel, so four columns of bare panel stay between
    // the two boxes.
    AddBox(panel, {132, 8}, 120, 36, 0x40F08040);  // Beside it, where the text reaches.
    CTextElement& text = AddText(row, placement.at, 300, u"Processor Power Management");
    ExpectRepaintsAlike(ScreenPixels());
    EXPECT_FALSE(text.view().GetCache().on_floor.empty());
  }
}

TEST_F(RenderingTest, AlphaMultipliesDownTheTreeButNotInsideAComposite) {
  CView& parent = AddBox(desktop(), {0, 0}, 100, 100, graphics::kTransparent);
  CView& child = AddBox(parent, {0, 0}, 50, 50, kWhite);
  parent.SetAlpha(128);
  child.SetAlpha(128);
  // 128 * 128 / 255 is 64, and white at that alpha over black gives 0x40 in each channel.
  EXPECT_EQ(child.GetEffectiveAlpha(), 64);
  EXPECT_EQ(PixelAt({10, 10}), 0xFF404040);

  parent.SetBackground(kRed);
  child.SetAlpha(255);
  // As a composite, parent and child are joined into one picture that is then faded by 128, so
  // opaque white ends at 0x80 and shows no red. Blended one by one, the red channel would come to
  // about 0xC0.
  parent.SetComposite(true);
  EXPECT_EQ(PixelAt({10, 10}), 0xFF808080);
  EXPECT_EQ(PixelAt({70, 70}), 0xFF800000);
}

TEST_F(RenderingTest, CachesHoldOnlyWhatWasDrawnAndOnlyWhileOnScreen) {
  CView& page = AddBox(desktop(), {0, 0}, 1024, 768, kBlue);
  Patch& patch = Create<Patch>(page, kRed);
  patch.view().SetSize(800, 2000);
  EXPECT_EQ(PixelAt({20, 15}), kRed);
  EXPECT_TRUE(page.GetCache().pixels.empty());
  // The view is 800 by 2000, but the cache holds just the 40 by 20 box that was drawn.
  EXPECT_EQ(patch.view().GetCache().box, (IntRect{5, 5, 45, 25}));

  // At 1100 the page lies beyond the 1024 columns of the screen. The dirty patch loses its cache
  // there and is not painted until it comes back into view.
  page.SetX(1100);
  patch.view().MarkDirty();
  Settle();
  EXPECT_TRUE(patch.view().GetCache().empty());
  EXPECT_EQ(patch.paints, 1);

  page.SetX(100);
  EXPECT_EQ(PixelAt({120, 15}), kRed);
  EXPECT_EQ(patch.paints, 2);
}

// Paints all of its view, so that its cache is as large as the view.
class Sheet : public CElement {
 public:
  explicit Sheet(CView& parent) : CElement(parent) { view().SetDrawsContent(true); }

  void Paint(graphics::Canvas& canvas) override {
    ++paints;
    // Two bands of four rows, at the top and the bottom, are enough to stretch the box of what was
    // drawn over the whole view.
    canvas.DrawRect({0, 0, static_cast<float>(view().GetWidth()), 4}, {.color = kRed});
    canvas.DrawRect({0, static_cast<float>(view().GetHeight() - 4),
                     static_cast<float>(view().GetWidth()), static_cast<float>(view().GetHeight())},
                    {.color = kWhite});
  }

  int paints = 0;
};

TEST_F(RenderingTest, AHiddenPageShowsAgainFromItsCaches) {
  manager().RequestPaint(desktop());
  CView& page = AddBox(desktop(), {0, 0}, 400, 300, kBlue);
  Patch& patch = Create<Patch>(page, kRed);
  patch.view().SetSize(100, 40);
  Settle();
  page.SetVisible(false);
  // The screen holds opaque pixels, so the alpha is filled in before the background is compared.
  EXPECT_EQ(PixelAt({20, 15}), desktop().GetBackground() | kBlack);
  EXPECT_FALSE(patch.view().GetCache().empty());

  page.SetVisible(true);
  const std::vector<uint32_t> shown = ScreenPixels();
  EXPECT_EQ(patch.paints, 1);
  RenderAfresh(desktop());
  manager().RequestPaint(desktop());
  EXPECT_TRUE(ScreenPixels() == shown);
  EXPECT_EQ(patch.paints, 2);

  // What changed while it was hidden is rendered when it shows.
  page.SetVisible(false);
  // The hiding has to be rendered first, so that the mark below falls on a view that is already
  // hidden.
  Settle();
  patch.view().MarkDirty();
  page.SetVisible(true);
  Settle();
  EXPECT_EQ(patch.paints, 3);
}

TEST_F(RenderingTest, HiddenPagesGiveUpTheirCachesOldestFirstAndWhenMemoryRunsShort) {
  const auto add_page = [&] {
    Sheet& sheet = Create<Sheet>(desktop());
    sheet.view().SetSize(1024, 768);
    Settle();
    return &sheet;
  };
  Sheet* const first = add_page();
  Sheet* const second = add_page();
  first->view().SetVisible(false);
  Settle();
  EXPECT_FALSE(first->view().GetCache().empty());
  second->view().SetVisible(false);
  Settle();
  // Room is kept for one hidden page of this size but not for two, so the page hidden first loses
  // its cache.
  EXPECT_TRUE(first->view().GetCache().empty());
  EXPECT_FALSE(second->view().GetCache().empty());

  // When memory runs short, what hidden views keep is given back first.
  EXPECT_TRUE(manager().DropHiddenCaches());
  EXPECT_TRUE(second->view().GetCache().empty());
  // The result tells whether anything was given back, and a second call finds nothing left.
  EXPECT_FALSE(manager().DropHiddenCaches());
  Sheet* const third = add_page();

  second->view().SetVisible(true);
  third->view().SetVisible(false);
  // Row 766 is in the white band, which starts at 768 - 4 = 764. The second sheet had lost its
  // cache, hence its second painting.
  EXPECT_EQ(PixelAt({10, 766}), kWhite);
  EXPECT_EQ(second->paints, 2);
}

TEST_F(RenderingTest, ARequestMadeWhileRenderingIsNotLost) {
  CView& earlier = AddBox(desktop(), {100, 100}, 10, 10, kBlue);
  Patch& later = Create<Patch>(desktop(), kRed);
  later.view().SetSize(50, 10);
  // When this runs the view before it has already had its turn in the pass, and this view is in
  // the middle of its own. Both changes need another pass.
  later.on_paint = [&] {
    earlier.SetBackground(kWhite);
    later.view().SetHeight(30);
  };
  EXPECT_EQ(PixelAt({105, 105}), kWhite);
  // Row 20 lies outside the first height of 10, so it turns red only if the new height of 30 is
  // rendered.
  EXPECT_EQ(PixelAt({20, 20}), kRed);
}

TEST_F(RenderingTest, ImagesStretchScaleAndTakeAColourMatrix) {
  graphics::Pixel red = kRed;
  const Bitmap image({&red, 1}, 1, 1);
  CView& view = AddBox(desktop(), {0, 0}, 40, 40, kWhite);
  view.SetImage(&image);
  view.SetImageOn(true);
  view.SetScale(0.5F);
  // One source pixel is stretched over the view's 40 by 40 and then halved, which leaves 20 by 20.
  EXPECT_EQ(CountPixels(view.GetBounds(), kRed), 20U * 20);

  // Five factors make up each output channel. The third row takes blue from the red input, and the
  // fourth keeps alpha as it is.
  constexpr graphics::ColorMatrix kRedToBlue{0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  view.SetColorMatrix(&kRedToBlue);
  EXPECT_EQ(CountPixels(view.GetBounds(), kBlue), 40U * 40);
}

TEST_F(RenderingTest, BlurBehindBlursTheWholeScreenOnceAndLeavesNoTrace) {
  AddBox(desktop(), {100, 0}, 100, 100, kWhite);
  Settle();
  CView& dialog = AddBox(desktop(), {500, 500}, 50, 50, kRed);
  dialog.SetBlurBehind(true);
  const graphics::Color edge = PixelAt({100, 50});
  // The window at x 100 covers columns 90 to 110, and 11 of these 21 are white, so the channel is
  // 255 * 11 / 21 = 133. The dialog is far away, which shows that the blur is not limited to its
  // surroundings.
  EXPECT_EQ(graphics::RedOf(edge), 255 * 11 / 21);

  // A move must neither blur what is already blurred nor blur the dialog itself.
  dialog.SetX(600);
  EXPECT_EQ(PixelAt({100, 50}), edge);
  EXPECT_EQ(CountPixels(dialog.GetBounds(), kRed), 50U * 50);
  dialog.Remove();
  EXPECT_EQ(CountPixels(desktop().GetBounds(), kWhite), 100U * 100);
}

TEST_F(RenderingTest, ACapturedScreenComesBack) {
  AddBox(desktop(), {10, 10}, 20, 20, kRed);
  const std::vector<uint32_t> before = ScreenPixels();
  CScreenBuffer::GetInstance().Capture();
  ASSERT_OK(firmware.display().SetMode(&firmware.display(), 0));
  // Makes sure that setting the mode really wiped the screen, for otherwise the comparison after
  // Restore would prove nothing.
  ASSERT_FALSE(ScreenPixels() == before);
  CScreenBuffer::GetInstance().Restore();
  EXPECT_TRUE(ScreenPixels() == before);
}

TEST_F(RenderingTest, ShapesAreEdgesBandsAndGlows) {
  CShape& shape = Create<CShape>(desktop());
  shape.view().SetSize(100, 10);
  shape.view().SetForeground(kWhite);
  // By default the shape is a line one pixel thick along the bottom, so row 9 has all 100 pixels
  // and the rows above none.
  EXPECT_EQ(CountPixels({0, 9, 100, 10}, kWhite), 100U);
  EXPECT_EQ(CountPixels({0, 0, 100, 9}, kWhite), 0U);
  shape.SetVertical(true);
  EXPECT_EQ(CountPixels({99, 0, 100, 10}, kWhite), 10U);
  shape.SetStyle(ShapeStyle::kBand);
  // The area counted is larger than the shape, so a band that spilled over would give more than
  // 100 * 10.
  EXPECT_EQ(CountPixels({0, 0, 200, 20}, kWhite), 1000U);

  for (const auto& [style, brightest] : {std::pair{ShapeStyle::kGlowFromRight, 99},
                                         {ShapeStyle::kGlowFromLeft, 0},
                                         {ShapeStyle::kGlowFromCenter, 50}}) {
    shape.SetStyle(style);
    EXPECT_GT(graphics::RedOf(PixelAt({brightest, 5})), 240);
    // The dark end is the left one, except for the glow that starts there, where it is column 99.
    EXPECT_LT(graphics::RedOf(PixelAt({brightest == 0 ? 99 : 0, 5})), 16);
  }
}

TEST_F(RenderingTest, BoxBlurAveragesTwentyOneEachWay) {
  Bitmap picture = *Bitmap::Allocate(60, 50);
  picture.Row(25)[30] = kWhite;
  BoxBlur(picture);
  // One white pixel shared among 21 * 21 = 441 gives less than 1 per channel, which rounds down to
  // black.
  EXPECT_EQ(std::ranges::count(picture.pixels(), kBlack), 60 * 50);

  std::ranges::fill(picture.Row(25), kWhite);
  BoxBlur(picture);
  // Along the white row the average stays 255, and down the columns it is 255 / 21 = 12, or 0x0C.
  // That reaches ten rows each way, 15 to 35. Columns at the sides must not come out darker.
  EXPECT_EQ(std::ranges::count(picture.pixels(), 0xFF0C0C0C), 60 * 21);
  EXPECT_EQ(picture.At(0, 15), 0xFF0C0C0C);

  picture.Erase(0xFF336699);
  BoxBlur(picture);
  // A flat picture has to come back exactly, borders included, so rounding must not eat into it.
  EXPECT_EQ(std::ranges::count(picture.pixels(), 0xFF336699), 60 * 50);
}

TEST_F(RenderingTest, BilinearScalingRepeatsTheFarEdgesAndKeepsTheFourthByte) {
  graphics::Pixel corners[] = {0x000000, 0x0000C8, 0x006400, 0x0064C8};
  const Bitmap source(corners, 2, 2);
  Bitmap scaled = *Bitmap::Allocate(4, 4);
  scaled.Erase(kBlack);
  ScaleImageBilinear(source, scaled);
  // Halfway between all four corners, blue is 2 * 200 / 4 = 100 and green 2 * 100 / 4 = 50. The
  // top byte is zero in the source, so 0xFF can only be what the target held before.
  EXPECT_EQ(scaled.At(1, 1), 0xFF003264);
  // Column 3 maps to 1.5, past the last source column, so that column is used again instead of
  // reading beyond it.
  EXPECT_EQ(scaled.At(3, 0), 0xFF0000C8);
  EXPECT_EQ(scaled.At(3, 3), 0xFF0064C8);

  Bitmap nothing;
  // A target without pixels has to be accepted, although it gives no ratio to scale by.
  ScaleImageBilinear(source, nothing);
}

}  // namespace
}  // namespace vorn::toolkit
