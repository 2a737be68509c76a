/*
 * Checks how text is measured, wrapped, cut, coloured, aligned and fitted to its view. Most tests
 * use one text element in a box of 200x100 at font size 16, and change its style as they go.
 * Expected widths are measured with the element's own paint, so the cases do not depend on the
 * widths of glyphs, while heights are written out as 20 for each line at that size. Drawing tests
 * compare whole bitmaps, the bounds of the ink, or the number of pixels in one colour.
 */
#include "platform/base/text.h"

#include "tests/firmware/firmware_test.h"
#include "tests/graphics/support/pictures.h"
#include "toolkit/text/font_table.h"
#include "toolkit/text/text_element.h"
#include "toolkit/text/tooltip.h"

namespace vorn::toolkit {
namespace {

using graphics::Bitmap;
using graphics::IntRect;
using test::CountPixels;
using test::InkBounds;
using test::PixelDifference;
using Lines = std::vector<std::u16string>;

class TextTest : public test::FirmwareTest {
 protected:
  TextTest() {
    root->SetSize(300, 200);
    text.view().SetSize(200, 100);
    text.view().SetForeground(graphics::kWhite);
    text.style().font_size = 16;
    text.style().vertical_align = VerticalAlign::kTop;
  }

  float Width(std::u16string_view run) const {
    return static_cast<float>(MeasureTextWidth(run, text.MakePaint()));
  }

  Lines Wrap(std::u16string_view rest, float width) const {
    Lines lines;
    while (!rest.empty()) {
      // Each line must take at least one character, even where none fits, or this loop would not
      // end.
      lines.emplace_back(rest.substr(0, CountWrappedLineChars(rest, text.MakePaint(), width)));
      rest.remove_prefix(lines.back().size());
    }
    return lines;
  }

  Bitmap Draw(std::u16string_view content) {
    // Set before the bitmap is made, since new text can refit the view and the bitmap takes the
    // view's size.
    text.SetText(content);
    Bitmap bitmap = test::FilledBitmap(text.view().GetWidth(), text.view().GetHeight());
    graphics::Canvas canvas(bitmap);
    text.Paint(canvas);
    return bitmap;
  }

  // Declared before the text, which is created inside it.
  Ref<CView> root = MakeRef<CView>();
  CTextElement& text = Create<CTextElement>(*root);
};

TEST_F(TextTest, WordsWrapWholeAndAnOverlongOneBreaksInside) {
  EXPECT_EQ(Wrap(u"one two three", Width(u"one two thr")), (Lines{u"one two ", u"three"}));
  // Spaces after a word stay on its line and may hang over the edge.
  EXPECT_EQ(Wrap(u"one   two", Width(u"one")), (Lines{u"one   ", u"two"}));
  // The long word is wider than a line, so it starts on a new one and is then cut in threes.
  EXPECT_EQ(Wrap(u"1 2345678", Width(u"123")), (Lines{u"1 ", u"234", u"567", u"8"}));
  EXPECT_EQ(Wrap(u"ab", 1), (Lines{u"a", u"b"}));
  // A line break belongs to the line that it ends, so an empty line is the break alone.
  EXPECT_EQ(Wrap(u"ab\n\ncd", 500), (Lines{u"ab\n", u"\n", u"cd"}));
  EXPECT_EQ(Wrap(u"ab  \n c", Width(u"ab")), (Lines{u"ab  \n", u" c"}));
}

TEST_F(TextTest, TheCharacterRuleTakesTheOneThatReachesTheEdge) {
  EXPECT_EQ(CountFittingChars(u"12345", text.MakePaint(), Width(u"12")), 2U);
  // One pixel more holds only a part of u"3", which is counted all the same.
  EXPECT_EQ(CountFittingChars(u"12345", text.MakePaint(), Width(u"12") + 1), 3U);
}

TEST_F(TextTest, AMiddleCutKeepsTheStartAndTheEndThatTellNamesApart) {
  const std::u16string disk = u"UEFI: QEMU HARDDISK, DEMO DISK";
  const std::u16string stick = u"UEFI: QEMU HARDDISK, USB STICK";
  // Room for just the part that both names share, so a cut at the end would make them look alike.
  const float width = Width(u"UEFI: QEMU HARDDISK");
  const std::u16string cut_disk = CutMiddleWithEllipsis(disk, text.MakePaint(), width);
  const std::u16string cut_stick = CutMiddleWithEllipsis(stick, text.MakePaint(), width);
  for (const auto& cut : {cut_disk, cut_stick}) {
    EXPECT_LE(Width(cut), width) << Narrow(cut);
    EXPECT_TRUE(cut.starts_with(u"UEFI")) << Narrow(cut);
    EXPECT_NE(cut.find(u"..."), cut.npos) << Narrow(cut);
  }
  EXPECT_TRUE(cut_disk.ends_with(u"DEMO DISK")) << Narrow(cut_disk);
  EXPECT_TRUE(cut_stick.ends_with(u"USB STICK")) << Narrow(cut_stick);

  EXPECT_EQ(CutMiddleWithEllipsis(disk, text.MakePaint(), Width(disk)), disk);
  const std::u16string long_name = u"A" + std::u16string(2000, u'x') + u"Z";
  const std::u16string cut_long = CutMiddleWithEllipsis(long_name, text.MakePaint(), width);
  EXPECT_LE(Width(cut_long), width);
  EXPECT_TRUE(cut_long.starts_with(u"Ax") && cut_long.ends_with(u"xZ")) << Narrow(cut_long);
  // A pair that would be split goes whole.
  const std::u16string pairs = u"\U0001F600\U0001F600\U0001F600\U0001F600";
  // Tries widths a pixel apart, so that the cut falls in many places among the pairs.
  for (float room = 1; room < Width(pairs); room += 1) {
    const std::u16string cut = CutMiddleWithEllipsis(pairs, text.MakePaint(), room);
    // An odd number of surrogates means that one has lost its other half.
    EXPECT_EQ(std::ranges::count_if(cut, [](char16_t unit) { return unit >= 0xD800; }) % 2, 0);
  }
}

TEST_F(TextTest, SurrogatesPairOnlyWithinTheText) {
  // Ends in the first half of a pair with nothing behind it: looking for the second half would
  // read past the vector. It is expected to be as wide as the whole pair.
  const std::vector<char16_t> cut = {u'a', 0xD83D};
  EXPECT_EQ(Width({cut.data(), cut.size()}), Width(u"a\U0001F600"));
  EXPECT_EQ(CountFittingChars(u"\U0001F600b", text.MakePaint(), 1), 2U);
}

TEST_F(TextTest, EscapesColourWhatFollowsAndTakeNoRoom) {
  text.style().font_size = 30;
  // Only an escape with all three numbers colours the text; the shorter ones vanish and leave it
  // white. A spelled-out \x1b works like the character itself, the later of two escapes wins, and
  // one that the end of the text breaks off is not drawn.
  const struct {
    std::u16string_view source;
    graphics::Color color;
  } cases[] = {{u"\x1b[1;31;40mRed", 0xFFFF0037},
               {u"\\x1b[1;45;40mRed", 0xFFFFFFFF},
               {u"\x1b[1;99;40mRed", 0xFF000000},
               {u"\x1b[1;31;40m\x1b[1;32;40mRed\x1b[1;33;40", 0xFF178918},
               {u"\x1b[31mRed", graphics::kWhite},
               {u"\x1b[1;31mRed", graphics::kWhite}};
  for (const auto& [source, color] : cases) {
    // Set back each time, because the plain drawing of the case before has changed it.
    text.view().SetForeground(graphics::kWhite);
    const Bitmap escaped = Draw(source);
    text.view().SetForeground(color);
    EXPECT_EQ(PixelDifference(escaped, Draw(u"Red")), "") << Narrow(source);
    // Two blank pictures would be equal as well.
    EXPECT_GT(CountPixels(escaped, color), 0U);
  }
}

TEST_F(TextTest, AColourLastsAcrossLines) {
  text.style().font_size = 30;
  const Bitmap two_lines = Draw(u"H\x1b[1;31;40mH\nH");
  const size_t solid = CountPixels(two_lines, graphics::kWhite);
  EXPECT_GT(solid, 0U);
  // One letter is white and two are coloured, the second of them on the next line, hence twice the
  // pixels.
  EXPECT_EQ(CountPixels(two_lines, 0xFFFF0037), 2 * solid);
}

TEST_F(TextTest, AlignmentMovesTheTextFromTheFirstPaintOn) {
  text.style().vertical_align = VerticalAlign::kBottom;
  const IntRect at_bottom = InkBounds(Draw(u"H\nH\nH"));
  text.style().vertical_align = VerticalAlign::kMiddle;
  EXPECT_EQ(InkBounds(Draw(u"H\nH\nH")), at_bottom);
  text.style().vertical_align = VerticalAlign::kTop;
  // Three lines of 20 leave 40 of the box's 100 free, and the text is expected to move down by all
  // of it.
  EXPECT_EQ(InkBounds(Draw(u"H\nH\nH")).Offset(0, 100 - 3 * 20), at_bottom);

  const IntRect left = InkBounds(Draw(u"HH"));
  const int32_t free_width = 200 - text.MeasureWidth();
  text.style().horizontal_align = HorizontalAlign::kCenter;
  EXPECT_EQ(InkBounds(Draw(u"HH")), left.Offset(free_width / 2, 0));
  text.style().horizontal_align = HorizontalAlign::kRight;
  EXPECT_EQ(InkBounds(Draw(u"HH")), left.Offset(free_width, 0));
}

TEST_F(TextTest, LinesEndAtTheBottomOfTheBoxWhereverItsTopIs) {
  text.style().margin_y = 30;
  const Bitmap two = Draw(u"H\nH");
  EXPECT_GT(InkBounds(two).height(), 20);
  // Margins of 30 above and below leave 40 of the 100, enough for two lines of 20, so the third is
  // not drawn.
  EXPECT_EQ(PixelDifference(Draw(u"H\nH\nH"), two), "");
  text.style().multi_line = false;
  EXPECT_LT(InkBounds(Draw(u"H\nH")).height(), 20);
}

TEST_F(TextTest, TheViewIsFittedAsItAsks) {
  text.style().margin_x = 5;
  text.style().margin_y = 2;
  text.view().SetAutoWidth(true);
  text.SetText(u"\x1b[1;31;40mone");
  // Only the width is fitted: the letters without their escape, and a margin of 5 on either side.
  EXPECT_EQ(text.view().GetBounds(), IntRect::FromSize(0, 0, int(Width(u"one")) + 10, 100));

  text.view().SetAutoHeight(true);
  text.SetText(u"one one one");
  // The width stays, so the words wrap into three lines: 60, then 4 for the two margins of 2, and
  // 4 more that a fitted height adds.
  EXPECT_EQ(text.view().GetBounds(), IntRect::FromSize(0, 0, int(Width(u"one")) + 10, 60 + 4 + 4));

  text.view().SetAutoSize(true);
  text.view().SetShadow(true);
  // Changing the flags brings no new text, so the fitting is asked for here. The words then go on
  // one line, and the shadow adds 8 each way.
  text.Refresh();
  EXPECT_EQ(text.view().GetWidth(), Width(u"one one one") + 10 + 8);
  EXPECT_EQ(text.view().GetHeight(), 20 + 4 + 4 + 8);
}

// Measured in the box that it is drawn in: one that ignores the margins would count fewer lines
// than are drawn, and the view would cut off the last.
TEST_F(TextTest, AFittedHeightHoldsEveryLineThatIsDrawn) {
  constexpr int32_t kMargin = 8;
  text.style().margin_x = kMargin;
  // One pixel too narrow for two words between the margins, so each takes a line. Without the
  // margins there would be 15 pixels to spare.
  text.view().SetWidth(static_cast<int32_t>(Width(u"HH HH")) + 2 * kMargin - 1);
  text.view().SetAutoHeight(true);
  const Bitmap drawn = Draw(u"HH HH HH");
  EXPECT_EQ(text.view().GetHeight(), 3 * 20 + 4);
  EXPECT_GT(InkBounds(drawn).height(), 2 * 20);
}

TEST_F(TextTest, TheShadowLiesBlurredBelowAndToTheRight) {
  // Leaves room around the letter, so that the edge of the bitmap does not cut the shadow off.
  text.style().margin_x = text.style().margin_y = 10;
  const IntRect plain = InkBounds(Draw(u"H"));
  text.view().SetShadow(true);
  const IntRect shadowed = InkBounds(Draw(u"H"));
  EXPECT_EQ(shadowed.top, plain.top);
  EXPECT_EQ(shadowed.bottom, plain.bottom + 4);
}

TEST_F(TextTest, AFontIsFoundByItsKeyElseTheFirstServesElseTheEmbedded) {
  FontTable& fonts = GuiFontTable();
  EXPECT_EQ(&fonts.Find(kSecondFont), &graphics::Typeface::Default());
  EXPECT_EQ(fonts.Add(kThirdFont, *uefi::Buffer::Allocate(64)), EFI_UNSUPPORTED);
  ASSERT_OK(fonts.Add(kRegularFont, *uefi::Buffer::CopyOf(graphics::EmbeddedFontData())));
  // The same data under another key still makes a typeface of its own, which is why addresses can
  // tell the two apart.
  ASSERT_OK(fonts.Add(kSecondFont, *uefi::Buffer::CopyOf(graphics::EmbeddedFontData())));
  EXPECT_NE(&fonts.Find(), &graphics::Typeface::Default());
  // The refused data left no entry under this key, so the first font added serves.
  EXPECT_EQ(&fonts.Find(kThirdFont), &fonts.Find(kRegularFont));

  text.style().font_key = kSecondFont;
  EXPECT_EQ(text.MakePaint().typeface, &fonts.Find(kSecondFont));
  EXPECT_NE(text.MakePaint().typeface, &fonts.Find());
}

TEST_F(TextTest, TheTooltipGrowsDownAroundItsText) {
  CTooltip& tooltip = Create<CTooltip>(*root);
  EXPECT_FALSE(tooltip.view().IsVisible());
  tooltip.view().SetPosition({20, 30});
  tooltip.view().SetSize(115, 25);
  tooltip.SetText(u"Adjust your CPU & chassis fan");
  // The width is kept and the height grows from 25 to 42: two lines of 16, the 4 of a fitted
  // height, and a border of 3 above and below.
  EXPECT_EQ(tooltip.view().GetBounds(), IntRect::FromSize(20, 30, 115, 2 * 16 + 4 + 6));
  EXPECT_EQ(tooltip.view().GetFirstChild()->GetBounds(), tooltip.view().GetBounds().Grown(-3));
}

}  // namespace
}  // namespace vorn::toolkit
