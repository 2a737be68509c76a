// The ids of the controls' pictures in the setup's image set. The sizes are those at which they
// are shown on a 1024x768 screen; what is stretched over a view is drawn twice as large, so that it
// stays sharp on larger ones.
#pragma once

#include <cstdint>

namespace vorn::theme::art {

inline constexpr uint16_t kArrowCursor = 2560;
inline constexpr uint16_t kHandCursor = 2561;

inline constexpr uint16_t kClockEdit = 781;  // 18x18
inline constexpr uint16_t kClockEditHover = 782;

inline constexpr uint16_t kChartFill = 1838;

// 32x32. The frames of a turning fan count down from these.
inline constexpr uint16_t kFanStill = 1837;
inline constexpr uint16_t kFastFanFirstFrame = 1844;
inline constexpr int32_t kFastFanFrames = 6;
inline constexpr uint16_t kSlowFanFirstFrame = 1854;
inline constexpr int32_t kSlowFanFrames = 10;
inline constexpr uint16_t kBusyRing = 2323;  // 48x48, made to be rotated.

// 112x30
inline constexpr uint16_t kSwitchOn = 3000;
inline constexpr uint16_t kSwitchOff = 3001;
inline constexpr uint16_t kSwitchOnFocused = 3002;
inline constexpr uint16_t kSwitchOffFocused = 3003;
inline constexpr uint16_t kSwitchOnGreyed = 3004;
inline constexpr uint16_t kSwitchOffGreyed = 3005;
inline constexpr uint16_t kSwitchOnHover = 3006;
inline constexpr uint16_t kSwitchOffHover = 3007;
inline constexpr uint16_t kSwitchOnHoverFocused = 3008;
inline constexpr uint16_t kSwitchOffHoverFocused = 3009;

// 88x30
inline constexpr uint16_t kButtonFace = 3010;
inline constexpr uint16_t kButtonFaceFocused = 3011;
inline constexpr uint16_t kButtonFaceGreyed = 3012;
inline constexpr uint16_t kButtonFaceHover = 3013;
inline constexpr uint16_t kButtonFaceHoverFocused = 3014;

inline constexpr uint16_t kTreeCollapsed = 3020;  // 16x16
inline constexpr uint16_t kTreeExpanded = 3021;
inline constexpr uint16_t kAddIndicator = 3022;  // 12x12
inline constexpr uint16_t kAddIndicatorHover = 3023;
inline constexpr uint16_t kRemoveIndicator = 3024;  // 10x10
inline constexpr uint16_t kRemoveIndicatorHover = 3025;

// 20x20
inline constexpr uint16_t kDropDownArrow = 3030;
inline constexpr uint16_t kDropDownArrowFocused = 3031;
inline constexpr uint16_t kDropDownArrowGreyed = 3032;
inline constexpr uint16_t kDropDownArrowHover = 3033;
inline constexpr uint16_t kSubmenuArrow = 3034;
inline constexpr uint16_t kSubmenuArrowFocused = 3035;
inline constexpr uint16_t kSubmenuArrowGreyed = 3036;
inline constexpr uint16_t kSubmenuArrowHover = 3037;

// 48x24
inline constexpr uint16_t kSpinUp = 3040;
inline constexpr uint16_t kSpinUpFocused = 3041;
inline constexpr uint16_t kSpinUpHover = 3042;
inline constexpr uint16_t kSpinDown = 3043;
inline constexpr uint16_t kSpinDownFocused = 3044;
inline constexpr uint16_t kSpinDownHover = 3045;

inline constexpr uint16_t kDialFace = 3050;  // 200x200
inline constexpr uint16_t kDialNeedle = 3051;

// 20x20. It marks an item that can be dragged.
inline constexpr uint16_t kGrip = 3060;
inline constexpr uint16_t kGripFocused = 3061;
inline constexpr uint16_t kGripGreyed = 3062;
inline constexpr uint16_t kGripHover = 3063;

}  // namespace vorn::theme::art
