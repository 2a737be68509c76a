// The sizes of the graphical setup, in the pixels of a 1024x768 screen.
#pragma once

#include <cstdint>

namespace vorn::theme {

inline constexpr int32_t kGrid = 8;

inline constexpr int32_t kCaptionSize = 13;
inline constexpr int32_t kBodySize = 15;
inline constexpr int32_t kHeadingSize = 18;
inline constexpr int32_t kTitleSize = 24;

inline constexpr int32_t kRowHeight = 36;
inline constexpr int32_t kSettingRowHeight = 42;  // Its highlight is as high as a plain row.
inline constexpr int32_t kTextPadding = 12;       // From the edge of a field or row to its text.
inline constexpr int32_t kRadius = 4;
inline constexpr int32_t kPanelRadius = 8;

inline constexpr int32_t kPushButtonWidth = 120;
inline constexpr int32_t kPushButtonHeight = 36;
inline constexpr int32_t kValueWidth = 240;  // A drop-down or a text input in a row.
inline constexpr int32_t kValueHeight = 30;
inline constexpr int32_t kSwitchWidth = 112;
inline constexpr int32_t kSwitchHeight = 30;
inline constexpr int32_t kFaceWidth = 88;  // A button whose face is a picture.
inline constexpr int32_t kDialSize = 200;
inline constexpr int32_t kSmallIcon = 20;
inline constexpr int32_t kFanIcon = 32;
inline constexpr int32_t kLargeIcon = 48;

}  // namespace vorn::theme
