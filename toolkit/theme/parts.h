// The pieces that the controls' attribute lists are put together from.
#pragma once

#include "resources/theme/metrics.h"
#include "resources/theme/palette.h"
#include "toolkit/controls/control_style.h"

namespace vorn::theme {

using enum toolkit::AttributeId;
using toolkit::Attributes;
using toolkit::Extend;

// Normal, focused, greyed, under the pointer, under the pointer and focused.
using Colors = toolkit::ByLook<graphics::Color>;

constexpr auto ColorAttributes(const toolkit::ByLook<toolkit::AttributeId>& ids,
                               const Colors& colors) {
  return Attributes({{ids.normal, colors.normal},
                     {ids.focused, colors.focused},
                     {ids.greyed, colors.greyed},
                     {ids.hover, colors.hover},
                     {ids.hover_focused, colors.hover_focused}});
}

constexpr auto TextColors(const Colors& colors) {
  return ColorAttributes(toolkit::kTextIds, colors);
}
constexpr auto Backgrounds(const Colors& colors) {
  return ColorAttributes(toolkit::kBackgroundIds, colors);
}
constexpr auto FrameColors(const Colors& colors) {
  return ColorAttributes(toolkit::kFrameIds, colors);
}
constexpr auto FillColors(const Colors& colors) {
  return ColorAttributes(toolkit::kFillIds, colors);
}

constexpr auto Size(int32_t width, int32_t height) {
  return Attributes({{kWidth, width}, {kHeight, height}});
}

inline constexpr auto kControlText =
    TextColors({kText, kBrightText, kDisabledText, kBrightText, kBrightText});

// A rounded frame right at the control's edge.
inline constexpr auto kFrameShape = Attributes({{kBorder, true},
                                                {kFill, true},
                                                {kShadow, false},
                                                {kFrameMargin, 0},
                                                {kCornerRadius, kRadius}});

inline constexpr auto kEdgeColors =
    FrameColors({kStrongLine, kAccent, kDisabledLine, kHoverLine, kBrightAccent});

// For what is pressed.
inline constexpr auto kRaisedFrame = Extend(
    kFrameShape, kEdgeColors,
    FillColors({kRaised, kFocusSurface, kDisabledSurface, kHoverSurface, kHoverFocusSurface}));

// For what is typed into.
inline constexpr auto kSunkenFrame =
    Extend(kFrameShape, kEdgeColors, FillColors({kWell, kWell, kDisabledSurface, kPanel, kPanel}));

// For what has no frame at rest.
inline constexpr auto kFlatFrame =
    Extend(kFrameShape, FrameColors({kClear, kAccent, kClear, kClear, kBrightAccent}),
           FillColors({kClear, kFocusWash, kClear, kHoverWash, kHoverFocusWash}));

// For rows that cannot have a frame.
inline constexpr auto kRowText =
    TextColors({kText, kBrightAccent, kDisabledText, kBrightText, kBrightAccent});
inline constexpr auto kRowBackgrounds =
    Backgrounds({0, kFocusWash, kClear, kHoverWash, kHoverFocusWash});

}  // namespace vorn::theme
