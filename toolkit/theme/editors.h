// The look of the controls that edit a value, as attribute lists.
#pragma once

#include "resources/theme/art.h"
#include "toolkit/text/text_element.h"
#include "toolkit/theme/parts.h"

namespace vorn::theme {

// The rows of a list of options, and the frame around them.
inline constexpr auto kOptionRows = Attributes({
    {kTextSize, kBodySize},
    {kLinePadding, 3},
    {kListFrameColor, kStrongLine},
    {kListFillColor, kRaised},
    {kListTextColor, kText},
    {kListFocusedTextColor, kBrightAccent},
    {kListFocusedBackground, kFocusWash},
    {kListHoverTextColor, kBrightText},
    {kListHoverBackground, kHoverWash},
    {kOptionHoverFocusedTextColor, kBrightAccent},
    {kOptionHoverFocusedBackground, kHoverFocusWash},
});

// It needs a width, and is as high as its first ten options.
inline constexpr auto kOptionList =
    Extend(kFrameShape, kOptionRows,
           Attributes({{kListFillColor, kWell}, {kGreyedTextColor, kDisabledText}}));
// One that fills the place it is given, however few its options: a panel's list of files. It pads
// its rows by this much, above and below together, beyond that place.
inline constexpr auto kPanelOptionList = Extend(kOptionList, {{kListAutoHeight, false}});
inline constexpr int32_t kPanelOptionListPadding = 8;

inline constexpr auto kDropDown =
    Extend(Size(kValueWidth, kValueHeight), kControlText, kRaisedFrame, kOptionRows,
           Attributes({{kListFrameColor, kHoverLine},
                       {kMarginX, 2},
                       {kTextX, kTextPadding - 2},
                       {kButtonWidth, kSmallIcon},
                       {kButtonHeight, kSmallIcon},
                       {kNormalImage, art::kDropDownArrow},
                       {kFocusedImage, art::kDropDownArrowFocused},
                       {kGreyedImage, art::kDropDownArrowGreyed},
                       {kHoverImage, art::kDropDownArrowHover}}));

inline constexpr auto kTextInput =
    Extend(Size(kValueWidth, kValueHeight), kControlText, kSunkenFrame,
           Attributes({{kTextSize, kBodySize},
                       {kTextAlign, toolkit::VerticalAlign::kMiddle},
                       {kTextX, kTextPadding},
                       {kTextRightInset, kGrid}}));

// For the date and the time editor. Its width holds three fields, or two buttons, to a row.
inline constexpr auto kDateTimeEditor = Extend(
    TextColors({kText, kBrightAccent, kDisabledText, kBrightText, kBrightAccent}), kSunkenFrame,
    Attributes({{kWidth, 176},
                {kAutoHeight, true},
                {kTextSize, kBodySize},
                {kTextX, kTextPadding},
                {kLinePadding, 6},
                {kLayoutLeft, kGrid},
                {kLayoutTop, kGrid},
                {kLayoutGapX, kGrid},
                {kLayoutGapY, kGrid / 2},
                {kFieldWidth, 48},
                {kFieldHeight, 28},
                {kButtonHeight, 24},
                {kOkCancelWidth, 76},
                {kOkCancelHeight, kValueHeight},
                {kUpImage, art::kSpinUp},
                {kUpHoverImage, art::kSpinUpHover},
                {kUpFocusedImage, art::kSpinUpFocused},
                {kDownImage, art::kSpinDown},
                {kDownHoverImage, art::kSpinDownHover},
                {kDownFocusedImage, art::kSpinDownFocused},
                {kOkImage, art::kButtonFace},
                {kOkHoverImage, art::kButtonFaceHover},
                {kOkFocusedImage, art::kButtonFaceFocused},
                {kCancelImage, art::kButtonFace},
                {kCancelHoverImage, art::kButtonFaceHover},
                {kCancelFocusedImage, art::kButtonFaceFocused}}));

// Its frame shows only the focus and the pointer.
inline constexpr auto kCalendar =
    Extend(Size(170, kRowHeight), kFlatFrame,
           TextColors({kText, kAccent, kDisabledText, kBrightText, kBrightAccent}),
           Attributes({{kIconImage, art::kClockEdit}, {kHoverIconImage, art::kClockEditHover}}));

}  // namespace vorn::theme
