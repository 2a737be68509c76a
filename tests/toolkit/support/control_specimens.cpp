/*
 * Builds the list of sample controls, from buttons and labels to charts and a dial, each with a
 * name and a function that makes it under a given parent. Titled, Still, Label and Switch produce
 * the common forms, and a few controls have makers of their own. The functions run later than the
 * code that builds the list, so what they need is captured by copy. Titled and Switch leave
 * has_looks at its default, while Still, and Label through it, turn it off.
 */
#include <cmath>

#include "tests/toolkit/support/specimens.h"
#include "toolkit/controls/busy_spinner.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/curve_chart.h"
#include "toolkit/controls/dial.h"
#include "toolkit/controls/floating_window.h"
#include "toolkit/controls/image_item.h"
#include "toolkit/controls/image_transition.h"
#include "toolkit/controls/option_item.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/controls/shape_control.h"
#include "toolkit/controls/switch.h"
#include "toolkit/controls/value_button.h"
#include "toolkit/theme/controls.h"

namespace vorn::test {
namespace {

using namespace toolkit;
using enum AttributeId;
namespace art = theme::art;

constexpr Attribute kRowWidth[] = {{kWidth, 220}};
constexpr Attribute kTakesFocus[] = {{kFocusable, true}};

// The lambda copies the string views but not the characters, so name and title must outlive the
// specimen, as string literals do.
template <typename T>
Specimen Titled(std::u16string_view name, AttributeList look, std::u16string_view title,
                AttributeList more = {}) {
  return {name, [=](CView& parent) -> CControl& {
            return WithText(MakeControl<T>(parent, {more, look}), title);
          }};
}

// `more` is a vector that the lambda copies, so attributes that a caller writes in braces live as
// long as the specimen. `fill` runs each time the control is made, after its attributes have been
// given. It may be left out, and the test below is needed because calling an empty std::function
// throws.
template <typename T>
Specimen Still(std::u16string_view name, AttributeList look, std::vector<Attribute> more,
               std::function<void(T&)> fill = {}) {
  const auto make = [=](CView& parent) -> CControl& {
    T& control = MakeControl<T>(parent, {more, look});
    if (fill) fill(control);
    return control;
  };
  return {.name = name, .make = make, .has_looks = false};
}

Specimen Label(std::u16string_view name, AttributeList look, std::u16string_view text) {
  return Still<CLabel>(name, look, {kRowWidth[0]}, [=](CLabel& label) { WithText(label, text); });
}

Specimen Switch(std::u16string_view name, SwitchTexts texts, bool on) {
  return {name, [=](CView& parent) -> CControl& {
            auto& control = MakeControl<CSwitch>(
                parent, {theme::kSwitch, kTakesFocus, Attributes({{kSwitchTexts, texts}})});
            control.SetValue(uint64_t{on});
            return control;
          }};
}

// The normal and hover images are the same, so of these three states only the focused one brings a
// different picture.
CControl& MakeImageButton(CView& parent) {
  return MakeControl<CImageButton>(parent, {theme::kImageButton, kTakesFocus, theme::Size(32, 32),
                                            Attributes({{kNormalImage, art::kFanStill},
                                                        {kFocusedImage, art::kFastFanFirstFrame},
                                                        {kHoverImage, art::kFanStill}})});
}

// What another driver might show in it: the keys of a number pad.
std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> KeypadScreen(int32_t width, int32_t height) {
  constexpr int32_t kColumns = 6;
  constexpr int32_t kRows = 3;
  constexpr int32_t kGap = 4;
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kScreen = {.Blue = 0x1B, .Green = 0x14, .Red = 0x0E};
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kKey = {.Blue = 0x41, .Green = 0x30, .Red = 0x22};
  // One gap is taken off before dividing because each key has its gap on the left and top, and the
  // last one needs another after it. A width of 220 gives (220 - 4) / 6 = 36, that is 4 of gap and
  // 32 of key. The screen has to be at least 10 by 7 pixels for a key cell to measure one pixel or
  // more, since both sizes are divisors below.
  const int32_t key_width = (width - kGap) / kColumns;
  const int32_t key_height = (height - kGap) / kRows;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> screen(static_cast<size_t>(width) * height, kScreen);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const bool in_gap = (x % key_width) < kGap || (y % key_height) < kGap;
      // Division can leave a remainder wider than the gap, and this keeps a sliver of a further
      // key out of it. At a width of 225 the cells are 36 wide and end at 216; without the test,
      // columns 220 to 224 would be painted as a seventh key.
      const bool inside = x < kColumns * key_width && y < kRows * key_height;
      if (inside && !in_gap) screen[static_cast<size_t>(y) * width + x] = kKey;
    }
  }
  return screen;
}

CControl& MakeFloatingWindow(CView& parent) {
  auto& window = Create<CFloatingWindow>(parent, nullptr);
  // The size has to be set before the content view is measured, because the pixels are made to
  // exactly that measure.
  window.view().SetSize(220, 96);
  const CView& picture = *window.GetContentView();
  const auto screen = KeypadScreen(picture.GetWidth(), picture.GetHeight());
  VORN_ASSERT(!IsError(window.RefreshFromRedirect(AsBytes(std::span(screen)))));
  return window;
}

void FillWithTemperatures(CCurveChart& chart) {
  // The two waves move the value at most 14 + 5 = 19 away from 52, so samples stay between 33 and
  // 71. That is never negative, which the unsigned cast relies on, and below the full scale of 100
  // that the chart is given. Being a double, x makes x / 30 a fraction; a whole number would turn
  // the curve into steps.
  for (double x = 0; uint16_t& sample : chart.samples()) {
    sample = static_cast<uint16_t>(52 + 14 * std::sin(x / 30) + 5 * std::sin(x / 9));
    ++x;
  }
}

void FillWithFanCurve(CCurveChart& chart) {
  // Both lists have five numbers. Their largest, 170 and 64, stay below the width of 220 and the
  // height of 96 that this chart is given.
  chart.SetFanCurves({.standard = {{20, 60, 100, 140, 170}, {64, 60, 44, 16, 4}}});
}

}  // namespace

// Building the list creates no control yet; that happens when a specimen's make function is called
// with a parent. Calling it again creates a new control.
std::vector<Specimen> ControlSpecimens() {
  return {
      Titled<CButton>(u"Button", theme::kButton, u"Cancel"),
      Titled<CButton>(u"Primary button", theme::kPrimaryButton, u"Apply"),
      Titled<CButton>(u"Flat button", theme::kFlatButton, u"Advanced"),
      Titled<CButton>(u"Button with faces", theme::kFaceButton, u"Set"),
      Titled<CButton>(u"Row button", theme::kRowButton, u"Load Optimized Defaults", kRowWidth),
      Titled<CButton>(u"Submenu button", theme::kSubmenuButton, u"CPU Configuration", kRowWidth),
      Titled<CValueButton>(u"Value button", theme::kValueButton, u"Memory Frequency", kRowWidth),
      Titled<CClickableOptionItem>(u"Option item", theme::kOptionItem, u"Legacy only", kRowWidth),
      Switch(u"Switch, on", SwitchTexts::kOnOff, true),
      Switch(u"Switch, off", SwitchTexts::kOnOff, false),
      Switch(u"Switch of a fan", SwitchTexts::kPwmDc, true),
      {u"Image button", MakeImageButton},

      Label(u"Title", theme::kTitle, u"Hardware Monitor"),
      Label(u"Heading", theme::kHeading, u"Boot Priority"),
      Label(u"Row label", theme::kRowLabel, u"Fast Boot"),
      Label(u"Secondary label", theme::kSecondaryLabel,
            u"Skips devices that are not needed to start."),
      Label(u"Caption", theme::kCaption, u"Version 1.02, built 03/09/2024"),
      Still<CShapeControl>(u"Separator", theme::kSeparator, {kRowWidth[0]}),
      Still<CProgressBar>(u"Progress bar", theme::kProgressBar, {kRowWidth[0]},
                          [](CProgressBar& bar) { bar.SetValue(uint64_t{62}); }),
      Still<CBusySpinner>(u"Fan", theme::kFanSpinner, {},
                          [](CBusySpinner& fan) { fan.SetRunning(true); }),
      Still<CBusySpinner>(u"Busy", theme::kBusySpinner, {},
                          [](CBusySpinner& ring) { ring.SetRotatingImage(art::kBusyRing); }),
      Still<CImageItem>(u"Image item", theme::kFanSpinner,
                        {{kNormalImage, art::kFanStill}, {kHoverImage, art::kFastFanFirstFrame}}),
      Still<CImageValueItem>(u"With a value", theme::kBusySpinner,
                             {{kNormalImage, art::kBusyRing}, {kTextSize, theme::kCaptionSize}},
                             [](CImageValueItem& item) { WithText(item, u"25"); }),
      Still<CImageTransition>(u"Transition", theme::kFanSpinner, {{kNormalImage, art::kFanStill}}),
      Still<CCurveChart>(u"Samples", theme::kChart,
                         {kRowWidth[0], {kHeight, 96}, {kChartMode, ChartMode{.full_scale = 100}}},
                         FillWithTemperatures),
      Still<CCurveChart>(u"Fan curve", theme::kChart,
                         {kRowWidth[0],
                          {kHeight, 96},
                          {kChartOffsetX, 8},
                          {kChartOffsetY, 8},
                          {kChartMode, ChartMode{.shows_fan_curve = true}}},
                         FillWithFanCurve),
      {.name = u"Floating window", .make = MakeFloatingWindow, .has_looks = false},
      Still<CDial>(u"Dial", theme::kDial, {},
                   [](CDial& dial) {
                     // The number is passed as uint64_t although the kind is a 16-bit one, so it
                     // is the kind, not the argument's type, that tells the dial what it holds.
                     dial.SetUnitText(u"MHz");
                     dial.SetValueKind(ValueKind::kUint16);
                     dial.SetValue(uint64_t{320});
                   }),
  };
}

}  // namespace vorn::test
