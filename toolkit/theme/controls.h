// The look of the plain controls, as attribute lists. A screen adds the place, and whatever else
// is its own: `Extend(theme::kButton, {{kX, 24}, {kY, 300}})`.
#pragma once

#include "resources/theme/art.h"
#include "resources/theme/metrics.h"
#include "resources/theme/palette.h"
#include "toolkit/controls/titled_button.h"
#include "toolkit/text/text_element.h"
#include "toolkit/theme/parts.h"

namespace vorn::theme {

// Labels. Each is as high as its text, and needs a width.

inline constexpr auto kLabel = Extend(TextColors({kText, kText, kDisabledText, kText, kText}),
                                      {{kTextSize, kBodySize}, {kAutoHeight, true}});

inline constexpr auto kSecondaryLabel = Extend(
    kLabel,
    TextColors({kSecondaryText, kSecondaryText, kDisabledText, kSecondaryText, kSecondaryText}));

inline constexpr auto kCaption = Extend(kSecondaryLabel, {{kTextSize, kCaptionSize}});
inline constexpr auto kHeading = Extend(kLabel, {{kTextSize, kHeadingSize}});
inline constexpr auto kTitle = Extend(kLabel, {{kTextSize, kTitleSize}});

// In the middle of a row, which grows when the text wraps.
inline constexpr auto kRowLabel = Extend(
    kLabel, {{kFixedHeight, kRowHeight}, {kTextVerticalAlign, toolkit::VerticalAlign::kMiddle}});

// For a CClickableOptionItem.
inline constexpr auto kOptionItem =
    Extend(kRowLabel, kRowText, kRowBackgrounds, Attributes({{kMarginX, kTextPadding}}));

// Buttons.

inline constexpr auto kButtonTitle = Attributes({
    {kTextSize, kBodySize},
    {kTextAlign, toolkit::Alignment::kCenter},
    {kTextVerticalAlign, toolkit::Alignment::kCenter},
    {kExtraColor, kAccent},
});

inline constexpr auto kButton =
    Extend(Size(kPushButtonWidth, kPushButtonHeight), kButtonTitle, kControlText, kRaisedFrame);

// The one that a screen leads up to. Its focus is a light edge, as the accent would not show.
inline constexpr auto kPrimaryColors =
    Extend(TextColors({kTextOnAccent, kTextOnAccent, kDisabledText, kTextOnAccent, kTextOnAccent}),
           FrameColors({kMutedAccent, kBrightText, kDisabledLine, kBrightAccent, kBrightText}),
           FillColors({kMutedAccent, kAccent, kDisabledSurface, kBrightAccent, kBrightAccent}));
inline constexpr auto kPrimaryButton = Extend(kButton, kPrimaryColors);
// A button's colours alone, to change its look without its size.
inline constexpr auto kButtonColors = Extend(kControlText, kRaisedFrame);

// Only its title until it is pointed at: tabs and tool bars. As a container's active item it keeps
// the accent.
inline constexpr auto kFlatText =
    TextColors({kSecondaryText, kBrightText, kDisabledText, kText, kBrightText});
inline constexpr auto kFlatButton = Extend(kButton, kFlatFrame, kFlatText);

// The title of the button that stands for the choice in force among its neighbours, wherever the
// focus is: the method chosen, the fan or the tab shown.
inline constexpr auto kChosenText =
    TextColors({kBrightAccent, kBrightAccent, kDisabledText, kBrightAccent, kBrightAccent});

// A whole row with its title at the left, on one line. It needs a width.
inline constexpr auto kRowButton =
    Extend(Attributes({{kHeight, kRowHeight},
                       {kCutTitle, true},
                       {kTextSize, kBodySize},
                       {kTextX, kTextPadding},
                       {kTextVerticalAlign, toolkit::Alignment::kCenter},
                       {kExtraColor, kText}}),
           kControlText, kFlatFrame);

// One that leads to another page.
inline constexpr auto kSubmenuButton =
    Extend(kRowButton, {
                           {kTextX, 0},
                           {kIconMode, toolkit::IconMode::kLeft},
                           {kIconSize, kSmallIcon},
                           {kIconImage, art::kSubmenuArrow},
                           {kFocusedIconImage, art::kSubmenuArrowFocused},
                           {kGreyedIconImage, art::kSubmenuArrowGreyed},
                           {kHoverIconImage, art::kSubmenuArrowHover},
                           {kHoverFocusedIconImage, art::kSubmenuArrowFocused},
                       });

// The same look from pictures, for the buttons inside other controls.
inline constexpr auto kFaceButton =
    Extend(Size(kFaceWidth, kValueHeight), kButtonTitle, kControlText,
           Attributes({{kNormalImage, art::kButtonFace},
                       {kFocusedImage, art::kButtonFaceFocused},
                       {kGreyedImage, art::kButtonFaceGreyed},
                       {kHoverImage, art::kButtonFaceHover},
                       {kHoverFocusedImage, art::kButtonFaceHoverFocused}}));

// For a CValueButton. It needs a width.
inline constexpr auto kValueButton =
    Extend(kRowButton, {
                           {kIndicatorImage, art::kRemoveIndicator},
                           {kIndicatorHoverImage, art::kRemoveIndicatorHover},
                       });

// It needs a size and its faces.
inline constexpr auto kImageButton = kFlatFrame;

inline constexpr auto kSwitch =
    Extend(Size(kSwitchWidth, kSwitchHeight),
           TextColors({kBrightText, kBrightText, kDisabledText, kBrightText, kBrightText}),
           Attributes({{kOnImage, art::kSwitchOn},
                       {kOffImage, art::kSwitchOff},
                       {kFocusedOnImage, art::kSwitchOnFocused},
                       {kFocusedOffImage, art::kSwitchOffFocused},
                       {kGreyedOnImage, art::kSwitchOnGreyed},
                       {kGreyedOffImage, art::kSwitchOffGreyed},
                       {kHoverOnImage, art::kSwitchOnHover},
                       {kHoverOffImage, art::kSwitchOffHover},
                       {kHoverFocusedOnImage, art::kSwitchOnHoverFocused},
                       {kHoverFocusedOffImage, art::kSwitchOffHoverFocused}}));

// Things to look at. The first two need a width, and the chart a size and a mode.

inline constexpr auto kProgressBar =
    Attributes({{kHeight, kGrid}, {kBackground, kLine}, {kGreyedBackground, kDisabledText}});

inline constexpr auto kSeparator = Attributes({{kHeight, 2}, {kTextColor, kLine}});

inline constexpr auto kChart = Attributes({{kBackground, kWell}, {kCurveColor, kAccent}});

inline constexpr auto kFanSpinner = Size(kFanIcon, kFanIcon);
// Give it art::kBusyRing as its rotating image.
inline constexpr auto kBusySpinner = Size(kLargeIcon, kLargeIcon);

inline constexpr auto kDial =
    Extend(Size(kDialSize, kDialSize), {
                                           {kTextColor, kSecondaryText},
                                           {kStartAngle, 90},
                                           {kEndAngle, 360},
                                           {kDialFaceImage, art::kDialFace},
                                           {kNeedleImage, art::kDialNeedle},
                                       });

}  // namespace vorn::theme
