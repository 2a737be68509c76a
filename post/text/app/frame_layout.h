// Where the six frames of a text setup page lie, at both screen sizes, and where the pointer's
// panes are.
#pragma once

#include <array>
#include <cstdint>

#include "post/text/text_screen.h"

namespace vorn::post {

enum class FrameType : uint32_t {
  kQuestions = 0,
  kFormSetTitle = 1,
  kHelp = 2,
  kLegend = 3,
  kMenuBar = 4,
  kBottomLine = 5,
};

struct FrameLayout {
  FrameType type;
  bool visible;
  bool bordered;
  uint8_t width;
  uint8_t height;
  uint8_t top;
  uint8_t left;
  uint8_t foreground;
  uint8_t background;
};

inline constexpr size_t kFramesPerPage = 6;
using FrameLayoutTable = std::array<FrameLayout, kFramesPerPage>;

// Question controls sit this far inside the question frame, on both sides.
inline constexpr size_t kControlMargin = 2;

namespace frame_colors {
inline constexpr uint8_t kTitle = 0x0F;
inline constexpr uint8_t kLine = 0x07;
inline constexpr uint8_t kPaneText = 0x01;
inline constexpr uint8_t kPaneBackground = 0x70;
inline constexpr uint8_t kBarBackground = 0x10;
inline constexpr uint8_t kScrollBar = 0x71;
}  // namespace frame_colors

// The layouts by frame index. Rows of a pane run from its top to top + height - 2.
inline constexpr FrameLayoutTable kSmallScreenFrames{{
    {FrameType::kFormSetTitle, true, false, 80, 1, 0, 0, frame_colors::kTitle,
     frame_colors::kBarBackground},
    {FrameType::kMenuBar, true, false, 80, 1, 1, 0, frame_colors::kLine,
     frame_colors::kBarBackground},
    {FrameType::kQuestions, true, false, 51, 20, 3, 1, frame_colors::kPaneText,
     frame_colors::kPaneBackground},
    {FrameType::kHelp, true, false, 25, 9, 3, 54, frame_colors::kPaneText,
     frame_colors::kPaneBackground},
    {FrameType::kLegend, true, false, 25, 9, 13, 54, frame_colors::kPaneText,
     frame_colors::kPaneBackground},
    {FrameType::kBottomLine, true, false, 80, 1, 23, 0, frame_colors::kLine,
     frame_colors::kBarBackground},
}};

// The same panes on the large screen, where the question pane's scroll bar takes column 65.
inline constexpr FrameLayoutTable kLargeScreenFrames{{
    {FrameType::kFormSetTitle, true, false, 100, 1, 0, 0, frame_colors::kTitle,
     frame_colors::kBarBackground},
    {FrameType::kMenuBar, true, false, 100, 1, 1, 0, frame_colors::kLine,
     frame_colors::kBarBackground},
    {FrameType::kQuestions, true, false, 64, 28, 3, 1, frame_colors::kPaneText,
     frame_colors::kPaneBackground},
    {FrameType::kHelp, true, false, 33, 13, 3, 67, frame_colors::kPaneText,
     frame_colors::kPaneBackground},
    {FrameType::kLegend, true, false, 33, 15, 16, 67, frame_colors::kPaneText,
     frame_colors::kPaneBackground},
    {FrameType::kBottomLine, true, false, 100, 1, 30, 0, frame_colors::kLine,
     frame_colors::kBarBackground},
}};

inline const FrameLayoutTable& FrameLayoutsForScreen() {
  return ScreenColumns() >= kMaxScreenColumns ? kLargeScreenFrames : kSmallScreenFrames;
}

// The pointer's panes, inclusive cells.
enum class HotClickPane : uint8_t { kQuestions, kHelp, kLegend };

struct HotClickEntry {
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  HotClickPane pane;
};
using HotClickTable = std::array<HotClickEntry, 3>;

inline constexpr HotClickTable kLargeScreenHotClicks{{
    {1, 3, 65, 29, HotClickPane::kQuestions},
    {67, 3, 99, 14, HotClickPane::kHelp},
    {67, 16, 99, 29, HotClickPane::kLegend},
}};
inline constexpr HotClickTable kSmallScreenHotClicks{{
    {1, 3, 52, 21, HotClickPane::kQuestions},
    {54, 3, 78, 11, HotClickPane::kHelp},
    {54, 13, 78, 21, HotClickPane::kLegend},
}};

}  // namespace vorn::post
