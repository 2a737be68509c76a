// The advanced-mode window's fixed parts, in the pixels of a 1024x768 screen: a top bar with the
// title and the clock, the tab bar, the page area with the help line below it, and the hardware
// monitor on the right.
#pragma once

#include "frontend/menu/layout_record.h"
#include "resources/strings/common.h"
#include "resources/strings/setup.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend::advanced {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;

enum : ItemId {
  kWindow = 30720,
  kTopBar = 30727,
  kClock = 30729,
  kTitle = 30726,
  kFrame = 30743,
  kTabBar = 30744,
  kTab = 30745,
  kPageArea = 30747,
  kPageNode = 30748,
  kPageHeader = 30749,
  kPageBody = 30750,
  kBackButton = 30746,
  kHelpLine = 30753,
  kHelpArea = 30756,  // Holds the help line, which scrolls in it when it is longer.
  kKeyLegend = 30752,
  kLegendKey = 30751,
  kMonitor = 30754,
  kMonitorList = 30755,
  kMonitorHeading = 30758,
  kMonitorSection = 30759,
  kMonitorName = 30762,
  kMonitorValue = 30764,
  // The tools in the top bar, each a button that does what its key does.
  kLanguageTool = 30738,
  kPinlistTool = 30735,
  kFanTool = 30741,
  kTuningTool = 30736,
  kSearchTool = 30734,
  kLightingTool = 30742,
  kLastModifiedTool = 30770,
  kEasyModeTool = 30772,
  kHotKeysTool = 30733,
  kFaqTool = 30773,
};

inline constexpr int32_t kMargin = 2 * theme::kGrid;
inline constexpr int32_t kTopBarHeight = 7 * theme::kGrid;
inline constexpr int32_t kTabBarHeight = 5 * theme::kGrid;
inline constexpr int32_t kMonitorWidth = 25 * theme::kGrid;
inline constexpr int32_t kClockWidth = 25 * theme::kGrid;
inline constexpr int32_t kFrameTop = kTopBarHeight + theme::kGrid;
inline constexpr int32_t kFrameHeight = 768 - kFrameTop;
inline constexpr int32_t kPageTop = kTabBarHeight + theme::kGrid;
inline constexpr int32_t kPageWidth = 1024 - 3 * kMargin - kMonitorWidth;
inline constexpr int32_t kHelpHeight = 8 * theme::kGrid;
inline constexpr int32_t kLegendHeight = 3 * theme::kGrid;
inline constexpr int32_t kPageHeight =
    kFrameHeight - kPageTop - kHelpHeight - kLegendHeight - 2 * theme::kGrid;
inline constexpr int32_t kHelpTop = kPageTop + kPageHeight + theme::kGrid;
inline constexpr int32_t kLegendTop = kHelpTop + kHelpHeight;
inline constexpr int32_t kLegendWidth = 1024 - 2 * kMargin;

// The hardware monitor reads one of its values every 200 ms.
inline constexpr toolkit::Attribute kMonitorTimer[] = {{kTimerPeriod, 2}};

// Inside a page.
inline constexpr int32_t kPagePadding = theme::kGrid;
inline constexpr int32_t kHeaderHeight = 5 * theme::kGrid;
inline constexpr int32_t kBodyTop = kPagePadding + kHeaderHeight + theme::kGrid;
inline constexpr int32_t kBodyWidth = kPageWidth - 2 * kPagePadding;
inline constexpr int32_t kBodyHeight = kPageHeight - kBodyTop - kPagePadding;
inline constexpr int32_t kRowWidth = kBodyWidth - theme::kScrollBarRoom;
inline constexpr int32_t kBackWidth = 12 * theme::kGrid;

inline constexpr toolkit::Attribute kTopBarLook[] = {{kBackground, theme::kPanel}};
inline constexpr toolkit::Attribute kNoFocus[] = {{kFocusable, false}};
inline constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};

// The tools stand in two rows between the title and the clock, the upper row for the board's tools
// and the lower one for setup's own.
inline constexpr int32_t kToolRowHeight = 3 * theme::kGrid;
inline constexpr int32_t kToolRowsTop = (kTopBarHeight - 2 * kToolRowHeight) / 2;
inline constexpr int32_t kToolSpacing = theme::kGrid / 2;
inline constexpr int32_t kToolPadding = theme::kGrid;  // Either side of a tool's text.
inline constexpr int32_t kTitleRoom = 20 * theme::kGrid;
inline constexpr Place kClockPlace{1024 - 3 * theme::kGrid - kClockWidth, theme::kGrid, kClockWidth,
                                   5 * theme::kGrid};
inline constexpr auto kToolLook =
    theme::Extend(theme::kFlatButton, {{kTextSize, theme::kCaptionSize}});

// Clicked, or reached by the keyboard, the clock opens the dialog that sets it. It comes after the
// tools.
inline constexpr LayoutRecord kClockRecord{kClock,           kTopBar, kCalendar, kClockPlace,
                                           theme::kCalendar, 0,       nullptr,   kTakesFocus};

// Flat, with none of the background pictures that a board's `SIBoardItemControl` takes off a screen
// (the stick on the flash and profile pages), so the window is always built from the whole table.
inline constexpr LayoutRecord kWindowLayout[] = {
    {kWindow, kNoItem, kSlidingPage, kWholeScreen, theme::kScreen},
    {kTopBar, kWindow, kPage, {0, 0, 1024, kTopBarHeight}, kTopBarLook},
    {kTitle,
     kTopBar,
     kLabel,
     {3 * theme::kGrid, theme::kGrid, kTitleRoom, 5 * theme::kGrid},
     theme::kTitle,
     strings::kSetupTitle},
    {kFrame, kWindow, kSetupPage, {0, kFrameTop, 1024, kFrameHeight}},
    {kTabBar,
     kFrame,
     kHorizontalList,
     {kMargin, 0, 1024 - 2 * kMargin, kTabBarHeight},
     theme::kTabBar},
    {kPageArea, kFrame, kPage, {kMargin, kPageTop, kPageWidth, kPageHeight}, theme::kCard},
    // A question's help wraps within the area's width, and a help longer than the area scrolls in
    // it rather than run over the key legend.
    {kHelpArea,
     kFrame,
     kVerticalList,
     {kMargin + theme::kGrid, kHelpTop, kPageWidth - 2 * theme::kGrid, kHelpHeight},
     theme::kList},
    {kHelpLine,
     kHelpArea,
     kLabel,
     {0, 0, kPageWidth - 4 * theme::kGrid, 0},
     theme::kSecondaryLabel},
    // A row of buttons, one for each key that the legend names.
    {kKeyLegend,
     kFrame,
     kHorizontalList,
     {kMargin, kLegendTop, kLegendWidth, kLegendHeight},
     {},
     0,
     nullptr,
     kNoFocus},
    {kMonitor,
     kFrame,
     kPage,
     {1024 - kMargin - kMonitorWidth, kPageTop, kMonitorWidth,
      kPageHeight + kHelpHeight + theme::kGrid},
     theme::kCard},
    {kMonitorHeading,
     kMonitor,
     kLabel,
     {2 * theme::kGrid, 2 * theme::kGrid, kMonitorWidth - 4 * theme::kGrid, 3 * theme::kGrid},
     theme::kHeading,
     strings::kHardwareMonitor},
    {kMonitorList,
     kMonitor,
     kPage,
     {2 * theme::kGrid, 6 * theme::kGrid, kMonitorWidth - 4 * theme::kGrid,
      kPageHeight - 6 * theme::kGrid},
     {},
     0,
     nullptr,
     kMonitorTimer},
};

}  // namespace vorn::frontend::advanced
