// The controls that mostly show something: pictures, bars, charts, the dial, the floating window.

#include "tests/toolkit/support/themed_test.h"
#include "toolkit/controls/busy_spinner.h"
#include "toolkit/controls/curve_chart.h"
#include "toolkit/controls/dial.h"
#include "toolkit/controls/floating_window.h"
#include "toolkit/controls/image_item.h"
#include "toolkit/controls/image_transition.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/theme/controls.h"

namespace vorn::toolkit {
namespace {

using namespace std::chrono_literals;
using enum AttributeId;
using test::Art;
namespace art = theme::art;

constexpr Position kAway = {900, 700};

class DisplayTest : public test::ThemedTest {};

TEST_F(DisplayTest, AnImageItemsOverlayIsLitOnlyUnderThePointer) {
  Add<CImageItem>({Bounds(0, 0, 48, 24),
                   Attributes({{kNormalImage, art::kSpinUp}, {kHoverImage, art::kSpinUpHover}})});
  // The same pixel is read three times, so the change can come from the hover image alone.
  EXPECT_EQ(PixelAt({6, 12}), theme::kRaised);
  MovePointer({6, 12});
  EXPECT_EQ(PixelAt({6, 12}), theme::kHoverSurface);
  MovePointer(kAway);
  EXPECT_EQ(PixelAt({6, 12}), theme::kRaised);
}

TEST_F(DisplayTest, AValueIsCentredOnItsImageUnlessItHasAPlace) {
  auto& item = Add<CImageValueItem>({Bounds(0, 0, 103, 100)});
  const CView& text = item.text_element().view();
  item.SetValue(u"42");
  EXPECT_EQ(text.GetX(), 50 - text.GetWidth() / 2);
  // Giving y alone is enough to end the centring: x then counts with its unset value of -1.
  item.ApplyAttributes(Attributes({{kValueTextY, 5}}));
  item.SetValue(u"42");
  EXPECT_EQ(text.GetPosition(), (Position{-1, 5}));
}

TEST_F(DisplayTest, AnImageButtonHasTwoPairsOfFaces) {
  constexpr uint16_t kFirst = art::kSwitchOn;
  // The normal and focused images form one pair, the hover and hover-focused images the alternate
  // pair. The pointer picks the second face of the pair in use. The focus alone leaves the face as
  // it is and lights the overlay.
  auto& button =
      Add<CImageButton>({Bounds(0, 0, 50, 50), Attributes({{kNormalImage, kFirst},
                                                           {kFocusedImage, kFirst + 1},
                                                           {kHoverImage, kFirst + 2},
                                                           {kHoverFocusedImage, kFirst + 3}})});
  const CView& face = button.image_view();
  EXPECT_EQ(face.GetImage(), Art(kFirst));
  MovePointer({20, 20});
  EXPECT_EQ(face.GetImage(), Art(kFirst + 1));
  button.SetAlternateFaces(true);
  EXPECT_EQ(face.GetImage(), Art(kFirst + 3));
  Click(button.view());
  EXPECT_EQ(TakeEvents(), Events{"9"});

  MovePointer(kAway);
  App().SetFocus(&button.view());
  EXPECT_EQ(face.GetImage(), Art(kFirst + 2));
  EXPECT_TRUE(button.overlay_view().IsImageOn());
  button.SetDimmed(true);
  EXPECT_FALSE(button.overlay_view().IsImageOn());
}

TEST_F(DisplayTest, AProgressBarNeverFillsMoreThanItself) {
  const struct {
    int32_t width;
    uint32_t value, maximum;
    int32_t fill;
  } kCases[] = {{202, 50, 0, 100},
                {202, 1, 3, 66},
                {202, 0x8000'0000, 0xFFFF'FFFF, 100},
                {202, 250, 100, 200},
                {1, 100, 100, 0}};
  for (const auto& [width, value, maximum, fill] : kCases) {
    auto& bar = Add<CProgressBar>({theme::kProgressBar, Attributes({{kWidth, width}})});
    bar.SetValue(uint64_t{value}, maximum);
    // Counts along one row of pixels, so the number is the length of the fill.
    EXPECT_EQ(CountPixels({0, 4, 300, 5}, theme::kAccent), size_t(fill)) << value;
    bar.view().Remove();
  }
}

TEST_F(DisplayTest, ASpinnerGoesThroughItsFrames) {
  const struct {
    SpinnerSpeed speed;
    uint16_t first;
    size_t count;
  } kRuns[] = {{SpinnerSpeed::kSixFrames, 1844, 6}, {SpinnerSpeed::kTenFrames, 1854, 10}};
  for (const auto& run : kRuns) {
    auto& spinner = Add<CBusySpinner>({theme::kFanSpinner});
    spinner.SetSpeed(run.speed);
    std::vector<uint16_t> shown = {spinner.GetShownImage()};
    // Takes one picture per tick and stops the spinner after a full round. It refers to variables
    // of this pass of the loop, so it must not be called once the pass is over.
    spinner.SetTickCallback([&](uint64_t ticks) {
      shown.push_back(spinner.GetShownImage());
      if (ticks == run.count) spinner.SetRunning(false);
    });
    spinner.SetRunning(true);
    Advance(1000ms);
    ASSERT_EQ(shown.size(), run.count + 1);
    for (size_t i = 0; i < shown.size(); ++i) {
      // The image ids count down and start over: six frames run from 1844 to 1839 and then show
      // 1844 again.
      EXPECT_EQ(shown[i], run.first - i % run.count);
      EXPECT_NE(Art(shown[i]), nullptr);
    }
  }
}

TEST_F(DisplayTest, ASlowSpinnerTurnsItsImageTwiceASecond) {
  auto& spinner = Add<CBusySpinner>({theme::kBusySpinner});
  spinner.SetRotatingImage(art::kBusyRing);
  spinner.SetSpeed(SpinnerSpeed::kSlow);
  // A speed outside the known ones must be ignored, so the slow one stays in force.
  spinner.SetSpeed(static_cast<SpinnerSpeed>(7));
  const auto upright = ScreenPixels();
  spinner.SetRunning(true);
  Advance(1200ms);
  // Two ticks of 500 ms fit into 1200 ms, and each turns the image by 24 degrees.
  EXPECT_EQ(spinner.GetAngle(), 48);
  EXPECT_FALSE(ScreenPixels() == upright);
  spinner.SetRunning(false);
  EXPECT_TRUE(ScreenPixels() == upright);
}

TEST_F(DisplayTest, AChartDrawsTheCurveOfTheProfile) {
  // A flat curve at height y, so that one pixel tells which profile was drawn.
  const auto level = [](uint32_t y) { return FanCurve{{0, 40, 80, 120, 160}, {y, y, y, y, y}}; };
  FanCurveSet curves = {.standard = level(10),
                        .turbo = level(20),
                        .silent = level(30),
                        .full_speed = level(40),
                        .manual = level(50)};
  // The first point of the manual curve must not show. A line from 90 at x 0 to 50 at x 40 would
  // pass x 10 at 80, but the test expects 50 there.
  curves.manual.duty[0] = 90;
  auto& chart = Add<CCurveChart>({theme::kChart, Bounds(0, 0, 200, 100),
                                  Attributes({{kChartMode, ChartMode{.shows_fan_curve = true}}})});
  // The heights are in the order of the profile numbers, which is not the order of the members
  // above. The last point is at 160, so the check at 190 shows that the line runs on to the edge.
  for (uint32_t profile = 0; const int32_t y : {10, 30, 20, 50, 40}) {
    curves.profile = static_cast<FanProfile>(profile++);
    chart.ApplyAttributes(Attributes({{kFanCurves, &curves}}));
    EXPECT_EQ(PixelAt({10, y}), theme::kAccent) << y;
    EXPECT_EQ(PixelAt({190, y}), theme::kAccent) << y;
  }
  // No curve belongs to this number, so the chart must stay empty over its whole area.
  curves.profile = static_cast<FanProfile>(5);
  chart.SetFanCurves(curves);
  EXPECT_EQ(CountPixels(chart.view().GetBounds(), theme::kWell), 200U * 100U);
}

TEST_F(DisplayTest, AChartFillsTheAreaUnderItsSamples) {
  auto& chart = Add<CCurveChart>({theme::kChart, Bounds(0, 0, 200, 100)});
  std::ranges::fill(chart.samples(), 30);
  EXPECT_EQ(PixelAt({100, 80}), theme::kWell) << "there is no scale yet";
  chart.ApplyAttributes(Attributes({{kChartMode, ChartMode{.full_scale = 60}}}));
  // A sample of 30 on a scale of 60 reaches half the height, y 50: three pixels above it is empty,
  // three below is filled.
  EXPECT_EQ(PixelAt({100, 47}), theme::kWell);
  EXPECT_NE(PixelAt({100, 53}), theme::kWell);
}

TEST_F(DisplayTest, ADialTurnsItsNeedleAlongTheArc) {
  auto& dial = Add<CDial>({theme::kDial, Attributes({{kStartAngle, 0}, {kEndAngle, 270}})});
  dial.SetValueKind(ValueKind::kUint16);
  dial.SetValue(uint64_t{450});
  // The arc angle has 90 added to it. 450 is half the scale, so the needle stands at 90 + 270 / 2
  // = 225; without a value it rests at the start, at 90.
  EXPECT_EQ(dial.needle_view().GetRotation(), 225);
  EXPECT_EQ(dial.value_text().GetText(), u"450");
  EXPECT_EQ(PixelAt({88, 111}), theme::kAccent);

  dial.SetValue({});
  EXPECT_EQ(dial.needle_view().GetRotation(), 90);
  constexpr graphics::Color kMajorTick = 0xFFD06515;
  EXPECT_EQ(PixelAt({176, 100}), kMajorTick) << "the scale starts at three o'clock";
  EXPECT_EQ(PixelAt({165, 62}), theme::kWell) << "and ends at twelve";
}

TEST_F(DisplayTest, ATransitionSlidesOrWidensAndAlwaysEndsInPlace) {
  auto& transition =
      Add<CImageTransition>({Bounds(0, 0, 200, 50), Attributes({{kNormalImage, art::kSwitchOn}})});
  const CView& picture = transition.picture_view();
  transition.SetImageId(art::kSwitchOff);
  transition.Start();
  Advance(200ms);
  // Half of the 400 ms have passed, so the new picture has half of the 200 pixels left to go and
  // the old one is half faded.
  EXPECT_NEAR(picture.GetX(), 100, 12);
  EXPECT_NEAR(transition.fading_view().GetAlpha(), 128, 16);

  // Starts anew while the slide is only half done. The picture that was coming in becomes the one
  // to be replaced, and the leftover offset must not survive to the end.
  transition.SetImageId(art::kSwitchOnHover);
  transition.SetMode(TransitionMode::kWiden);
  transition.Start();
  EXPECT_EQ(transition.fading_view().GetImage(), Art(art::kSwitchOff));
  Advance(200ms);
  EXPECT_NEAR(picture.GetWidth(), 100, 12);
  EXPECT_EQ(transition.fading_view().GetAlpha(), 0);
  Advance(250ms);
  EXPECT_EQ(picture.GetBounds(), transition.view().GetBounds());

  Click(transition.view());
  EXPECT_EQ(TakeEvents(), Events{"9"});
}

// A blue screen of 200x100.
struct FakeRedirect : ConsoleRedirectProtocol {
  // The protocol is the base of this struct, so the pointer handed to a callback leads back to the
  // whole fake and its data.
  static FakeRedirect& Of(Self* self) { return *static_cast<FakeRedirect*>(self); }

  // The members are plain function pointers. Lambdas fit them only without captures, which is why
  // the state is reached through self.
  FakeRedirect() : ConsoleRedirectProtocol() {
    GetSize = [](Self* self, uint32_t* width, uint32_t* height) {
      *width = Of(self).width;
      *height = 100;
      return EFI_SUCCESS;
    };
    // y comes before x here and in Move, so the two are easily swapped by mistake.
    GetPosition = [](Self* self, uint32_t, uint32_t* y, uint32_t* x) {
      *x = Of(self).place.x;
      *y = Of(self).place.y;
      return EFI_SUCCESS;
    };
    Move = [](Self* self, uint32_t, uint32_t y, uint32_t x) {
      Of(self).place = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
      return EFI_SUCCESS;
    };
    CopyScreen = [](Self* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels) {
      *pixels = Of(self).screen.data();
      return EFI_SUCCESS;
    };
  }

  uint32_t width = 200;
  Position place = {302, 220};
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> screen{200 * 100, {.Blue = 0x80}};
};

TEST_F(DisplayTest, AFloatingWindowShowsTheOtherScreenWhereThatWantsIt) {
  FakeRedirect redirect;
  auto& window = Create<CFloatingWindow>(desktop(), &redirect);
  ASSERT_OK(window.CopyFromRedirect());
  // The frame takes 2 pixels at the left, right and bottom and 20 at the top. The screen at (302,
  // 220) thus puts the window at (300, 200), with a size of 204 by 122.
  EXPECT_EQ(window.view().GetBounds(), graphics::IntRect::FromSize(300, 200, 204, 122));
  EXPECT_EQ(CountPixels(graphics::IntRect::FromSize(302, 220, 200, 100), 0xFF000080), 200U * 100U);

  redirect.screen[0] = {.Red = 0x40};
  ASSERT_OK(window.RefreshFromRedirect(AsBytes(redirect.screen)));
  ASSERT_OK(window.RefreshFromRedirect());
  EXPECT_EQ(PixelAt({302, 220}), 0xFF400000);

  // At 4 bytes a pixel, one line of this width wraps to 4 bytes in 32 bits, so the size has to be
  // refused and not worked with.
  redirect.width = 0x4000'0001;
  EXPECT_EQ(window.CopyFromRedirect(), EFI_DEVICE_ERROR);
}

TEST_F(DisplayTest, AFloatingWindowIsDraggedByItsFrameAndStaysOnTheScreen) {
  FakeRedirect redirect;
  auto& window = Create<CFloatingWindow>(desktop(), &redirect);
  ASSERT_OK(window.CopyFromRedirect());
  // Starts below y 220, on the picture and not on the frame, so the window stays.
  Drag({400, 260}, {600, 400});
  EXPECT_EQ(window.view().GetPosition(), (Position{300, 200}));

  // The way of (-380, -208) would end at (-80, -8). The window stops at the corner, and the
  // protocol is told the place of the picture inside the frame.
  Drag({400, 210}, {20, 2});
  EXPECT_EQ(window.view().GetPosition(), (Position{0, 0}));
  EXPECT_EQ(redirect.place, (Position{2, 20}));

  Drag({20, 10}, {1020, 760});
  EXPECT_EQ(window.view().GetPosition(), (Position{1024 - 204, 768 - 122}));
  EXPECT_EQ(redirect.place, (Position{1024 - 202, 768 - 102}));
  EXPECT_FALSE(window.IsPressed());
}

}  // namespace
}  // namespace vorn::toolkit
