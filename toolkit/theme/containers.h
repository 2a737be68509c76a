// The look of the containers and of their items, as attribute lists. A screen adds place and size.
#pragma once

#include "toolkit/containers/combo_list.h"
#include "toolkit/containers/page_containers.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/theme/controls.h"

namespace vorn::theme {

// Pages.

inline constexpr auto kScreen = Attributes({{kBackground, kBackdrop}});

// The root of a dialog, which dims the screen behind it.
inline constexpr auto kDialogScreen = Attributes({{kBackground, kScrim}});

// A rounded surface for any container.
inline constexpr auto kCard = Extend(
    kFrameShape, {{kCornerRadius, kPanelRadius}, {kFrameColor, kLine}, {kFillColor, kPanel}});

inline constexpr auto kDialogCard = Extend(kCard, {{kFrameColor, kStrongLine}});
// A dialog's band from one side of the screen to the other: square, as its ends are the screen's.
inline constexpr auto kDialogBand = Extend(kDialogCard, {{kCornerRadius, 0}});

// Lists. The rows of a vertical one leave this much free on its right, for the scroll bar.

inline constexpr int32_t kScrollBarRoom = 2 * kGrid;

inline constexpr auto kList = Attributes({{kLayoutSpacing, 0}});

// Of kFlatButtons. The one that had the focus last keeps the accent.
inline constexpr auto kToolBar = Attributes({{kHeight, kRowHeight}, {kLayoutSpacing, kGrid / 2}});
inline constexpr auto kTabBar =
    Extend(kToolBar, {{kListActivatesOnFocus, true}, {kTrackActive, true}});

// A CComboList that holds a kRowPrompt and a value. It needs a width, and grows with its prompt.

inline constexpr auto kRow = Attributes({
    {kAutoHeight, true},
    {kLayoutLeft, kTextPadding},
    {kLayoutTop, (kSettingRowHeight - kValueHeight) / 2},
    {kLayoutGapX, kGrid},
    {kFocusedBackground, kFocusWash},
    {kHoverBackground, kHoverWash},
});

inline constexpr auto kRowPrompt = Extend(kRowLabel, {{kFixedHeight, kValueHeight}});

// Tree nodes. Each needs the width of the list that they are in.

inline constexpr auto kTreeLeaf = Attributes({
    {kAutoHeight, true},
    {kTextSize, kBodySize},
    {kLayoutGapY, kGrid / 2},
    {kNodeIndicatorImage, art::kAddIndicator},
    {kNodeIndicatorHoverImage, art::kAddIndicatorHover},
});

inline constexpr auto kTreeBranch = Extend(kTreeLeaf, {
                                                          {kExpandable, true},
                                                          {kCollapsedImage, art::kTreeCollapsed},
                                                          {kExpandedImage, art::kTreeExpanded},
                                                      });

inline constexpr auto kTreeList = Attributes({{kLayoutSpacing, kGrid / 2}});

// Things to put in order.

inline constexpr auto kColumnStack =
    Attributes({{kLayoutDirection, toolkit::Axis::kVertical}, {kLayoutSpacing, kGrid}});

inline constexpr auto kRowStack =
    Extend(kColumnStack, {{kLayoutDirection, toolkit::Axis::kHorizontal}});

inline constexpr auto kFlow = Attributes(
    {{kLayoutLeft, kGrid}, {kLayoutTop, kGrid}, {kLayoutGapX, kGrid}, {kLayoutGapY, kGrid}});

// A CButton with a grip. It is opaque, as it is dragged over its neighbours, and needs a width.
// Its items are often names that begin alike, a drive's and then its medium's: a name too long is
// cut in the middle.
inline constexpr auto kDraggedItem =
    Extend(kRowButton, kRaisedFrame,
           Attributes({{kTextX, 0},
                       {kCutTitleInMiddle, true},
                       {kIconMode, toolkit::IconMode::kLeft},
                       {kIconSize, kSmallIcon},
                       {kIconImage, art::kGrip},
                       {kFocusedIconImage, art::kGripFocused},
                       {kGreyedIconImage, art::kGripGreyed},
                       {kHoverIconImage, art::kGripHover},
                       {kHoverFocusedIconImage, art::kGripFocused}}));

inline constexpr auto kSidePanel = Extend(kCard, {{kLayoutDirection, toolkit::Axis::kVertical},
                                                  {kLayoutStart, kGrid},
                                                  {kLayoutSpacing, kGrid / 2}});

}  // namespace vorn::theme
