// Easy mode's page, in the pixels of a 1024x768 screen: a top bar with the tools, three columns of
// cards (what the machine is, how warm it runs and what it holds; how its fans turn and how it is
// tuned), the boot order across the bottom and the ways out below it.
#pragma once

#include "frontend/menu/layout_record.h"
#include "resources/strings/common.h"
#include "resources/strings/easy_mode.h"
#include "resources/strings/fan.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"
#include "toolkit/theme/editors.h"

namespace vorn::frontend::easy {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;

enum : ItemId {
  kRoot = 47104,
  kTopBar = 47112,
  kTitle = 47113,
  kClock = 47114,
  kLanguageButton = 47122,
  kTuningWizardButton = 47125,
  kSearchButton = 47126,
  kLightingButton = 47127,
  kInfoCard = 47131,
  kInfoHeading = 47132,
  kBoardLine = 47133,
  kProcessorLine = 47134,
  kSpeedLine = 47135,
  kMemoryLine = 47136,
  kInfoList = 47130,
  kTemperatureCard = 47137,
  kTemperatureHeading = 47138,
  kTemperatureChart = 47139,
  kTemperatureValue = 47140,
  kVoltageCard = 47141,
  kVoltageName = 47142,
  kVoltageValue = 47143,
  kBoardTemperatureName = 47144,
  kBoardTemperatureValue = 47145,
  kDramCard = 47148,
  kDramHeading = 47149,
  kDimmLine = 47150,
  kDramList = 47151,
  kProfileCard = 47160,
  kProfileHeading = 47161,
  kProfileDropDown = 47162,
  kProfileValue = 47163,
  kSataCard = 47164,
  kSataHeading = 47165,
  kSataLine = 47166,
  kSataList = 47167,
  kFanCard = 47177,
  kFanHeading = 47178,
  kFanList = 47180,
  kFanIcon = 47182,
  kFanName = 47183,
  kFanSpeed = 47184,
  kFanChartTitle = 47186,
  kFanChart = 47187,
  kFanControlButton = 47188,
  kTuningCard = 47190,
  kTuningHeading = 47191,
  kTuningHelp = 47192,
  kTuningName = 47209,
  kTuningPrevious = 47210,
  kTuningNext = 47211,
  kBootCard = 47212,
  kBootHeading = 47213,
  kBootHelp = 47214,
  kBootSwitchButton = 47215,
  kBootList = 47216,
  kBootEntry = 47217,
  kNoBootOption = 47218,
  kBootMenuButton = 47219,
  kBottomBar = 47238,
  kDefaultsButton = 47240,
  kSaveExitButton = 47241,
  kAdvancedButton = 47242,
  kFaqButton = 47243,
};

// An order entry that stands for no option.
inline constexpr uint16_t kNoOption = 0xFFFF;

inline constexpr int32_t kGrid = theme::kGrid;
inline constexpr int32_t kTopBarHeight = 7 * kGrid;
inline constexpr int32_t kBottomBarHeight = 6 * kGrid;
inline constexpr int32_t kBottomBarTop = 768 - kBottomBarHeight;
inline constexpr int32_t kGap = 2 * kGrid;
inline constexpr int32_t kColumnGap = kGrid;
inline constexpr int32_t kColumnTop = kTopBarHeight + kGrid;
// The middle column is the widest, for the memory modules' and drives' long names.
inline constexpr int32_t kSideWidth = 37 * kGrid;
inline constexpr int32_t kMiddleWidth = 48 * kGrid;
inline constexpr int32_t kLeftX = kGap;
inline constexpr int32_t kMiddleX = kLeftX + kSideWidth + kColumnGap;
inline constexpr int32_t kRightX = kMiddleX + kMiddleWidth + kColumnGap;
inline constexpr int32_t kCardPadding = 2 * kGrid;
inline constexpr int32_t kSideInner = kSideWidth - 2 * kCardPadding;
inline constexpr int32_t kMiddleInner = kMiddleWidth - 2 * kCardPadding;
inline constexpr int32_t kHeadingTop = 3 * kGrid / 2;
inline constexpr int32_t kHeadingHeight = 3 * kGrid;
inline constexpr int32_t kCardLinesTop = 11 * kGrid / 2;
inline constexpr int32_t kLineHeight = 3 * kGrid;
constexpr int32_t LinesCardHeight(int32_t lines) {
  return kCardLinesTop + lines * kLineHeight + kGrid;
}
// The processor's name may take two lines.
inline constexpr int32_t kInfoLines = 5;
inline constexpr int32_t kDramLines = 4;
inline constexpr int32_t kSataLines = 8;

// The left column.
inline constexpr int32_t kInfoTop = kColumnTop;
inline constexpr int32_t kInfoHeight = LinesCardHeight(kInfoLines);
inline constexpr int32_t kTemperatureTop = kInfoTop + kInfoHeight + kGrid;
inline constexpr int32_t kTemperatureChartWidth = kSideInner;
inline constexpr int32_t kTemperatureChartHeight = 14 * kGrid;
inline constexpr int32_t kTemperatureHeight =
    kCardLinesTop + kTemperatureChartHeight + kCardPadding;
inline constexpr int32_t kVoltageTop = kTemperatureTop + kTemperatureHeight + kGrid;
inline constexpr int32_t kColumnBottom = 74 * kGrid;
inline constexpr int32_t kVoltageHeight = kColumnBottom - kVoltageTop;
inline constexpr int32_t kValueNameHeight = 2 * kGrid;
inline constexpr int32_t kBigValueHeight = 4 * kGrid;
inline constexpr int32_t kSecondValueTop =
    kCardLinesTop + kValueNameHeight + kBigValueHeight + kGrid;

// The middle column.
inline constexpr int32_t kDramTop = kColumnTop;
inline constexpr int32_t kDramHeight = LinesCardHeight(kDramLines);
inline constexpr int32_t kSataTop = kDramTop + kDramHeight + kGrid;
inline constexpr int32_t kSataHeight = LinesCardHeight(kSataLines) + kGrid;
inline constexpr int32_t kProfileTop = kSataTop + kSataHeight + kGrid;
inline constexpr int32_t kProfileHeight = kColumnBottom - kProfileTop;
inline constexpr int32_t kProfileDropDownWidth = 18 * kGrid;

// The right column.
inline constexpr int32_t kFanRows = 4;
inline constexpr int32_t kFanCellWidth = 16 * kGrid;
inline constexpr int32_t kFanCellHeight = 5 * kGrid;
inline constexpr int32_t kFanTextX = theme::kFanIcon + kGrid;
inline constexpr int32_t kFanNameHeight = 2 * kGrid;
inline constexpr int32_t kFanSpeedHeight = 3 * kGrid;
inline constexpr int32_t kFanListHeight = kFanRows * kFanCellHeight;
inline constexpr int32_t kFanChartTitleTop = kCardLinesTop + kFanListHeight + kGrid;
inline constexpr int32_t kFanChartTop = kFanChartTitleTop + 3 * kGrid;
inline constexpr int32_t kFanChartHeight = 13 * kGrid;
inline constexpr int32_t kFanTop = kColumnTop;
inline constexpr int32_t kFanHeight = kFanChartTop + kFanChartHeight + kCardPadding;
inline constexpr int32_t kTuningTop = kFanTop + kFanHeight + kGrid;
inline constexpr int32_t kTuningHeight = kColumnBottom - kTuningTop;
inline constexpr int32_t kArrowWidth = 5 * kGrid;
inline constexpr int32_t kSelectorHeight = theme::kPushButtonHeight;
inline constexpr int32_t kSelectorTop = kTuningHeight - kCardPadding - kSelectorHeight;
inline constexpr int32_t kTuningNameWidth = kSideInner - 2 * (kArrowWidth + kGrid);

// Across the bottom.
inline constexpr int32_t kBootTop = kColumnBottom + kGrid;
inline constexpr int32_t kBootWidth = 1024 - 2 * kGap;
inline constexpr int32_t kBootHeight = kBottomBarTop - kGrid - kBootTop;
inline constexpr int32_t kBootListTop = kCardLinesTop;
inline constexpr int32_t kBootListHeight = kBootHeight - kBootListTop - kGrid;
inline constexpr int32_t kBootEntryWidth = 28 * kGrid;
inline constexpr int32_t kBootEntryHeight = 5 * kGrid;
// "Switch all" lets the list take the place of the columns, for more entries than one row holds.
inline constexpr int32_t kTallBootTop = kColumnTop;
inline constexpr int32_t kTallBootHeight = kBottomBarTop - kGrid - kTallBootTop;
inline constexpr int32_t kTallBootListHeight = kTallBootHeight - kBootListTop - kGrid;
inline constexpr int32_t kTallBootEntryWidth = 56 * kGrid;

// The top bar's tools, from the right.
inline constexpr int32_t kClockWidth = 25 * kGrid;
inline constexpr int32_t kToolTop = kGrid;
inline constexpr int32_t kToolHeight = 5 * kGrid;
inline constexpr int32_t kClockX = 1024 - 3 * kGrid - kClockWidth;
inline constexpr int32_t kLightingWidth = 18 * kGrid;
inline constexpr int32_t kLightingX = kClockX - kGrid - kLightingWidth;
inline constexpr int32_t kSearchWidth = 13 * kGrid;
inline constexpr int32_t kSearchX = kLightingX - kGrid - kSearchWidth;
inline constexpr int32_t kLanguageWidth = 13 * kGrid;
inline constexpr int32_t kLanguageX = kSearchX - kGrid - kLanguageWidth;
inline constexpr int32_t kTuningWizardWidth = 24 * kGrid;
inline constexpr int32_t kTuningWizardX = kLanguageX - kGrid - kTuningWizardWidth;

// The buttons that stand at the right of a card's heading and lead to a page of its own.
inline constexpr int32_t kCardButtonTop = kHeadingTop - kGrid / 2;
inline constexpr int32_t kCardButtonHeight = kHeadingHeight + kGrid;
inline constexpr int32_t kFanControlWidth = 16 * kGrid;
inline constexpr int32_t kBootMenuWidth = 22 * kGrid;
inline constexpr int32_t kBootSwitchWidth = 16 * kGrid;

// The ways out, from the right.
inline constexpr int32_t kExitButtonTop = (kBottomBarHeight - theme::kPushButtonHeight) / 2;
inline constexpr int32_t kAdvancedWidth = 22 * kGrid;
inline constexpr int32_t kAdvancedX = 1024 - kGap - kAdvancedWidth;
inline constexpr int32_t kSaveExitWidth = 20 * kGrid;
inline constexpr int32_t kSaveExitX = kAdvancedX - kGrid - kSaveExitWidth;
inline constexpr int32_t kDefaultsWidth = 17 * kGrid;
inline constexpr int32_t kDefaultsX = kSaveExitX - kGrid - kDefaultsWidth;
// From the left.
inline constexpr int32_t kFaqWidth = 22 * kGrid;

inline constexpr toolkit::Attribute kBarLook[] = {{kBackground, theme::kPanel}};
inline constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};
inline constexpr toolkit::Attribute kShowsTooltip[] = {{kFocusable, true}, {kReportPointer, true}};
inline constexpr toolkit::Attribute kAccentText[] = {{kTextColor, theme::kAccent},
                                                     {kTextAlign, toolkit::Alignment::kEnd}};
inline constexpr toolkit::Attribute kChoiceText[] = {{kFocusable, true},
                                                     {kTextColor, theme::kAccent}};
inline constexpr toolkit::Attribute kTemperatureLook[] = {
    {kChartMode, toolkit::ChartMode{false, 100}}};
inline constexpr toolkit::Attribute kFanCurveLook[] = {{kChartMode, toolkit::ChartMode{true, 0}}};

constexpr LayoutRecord Card(ItemId id, int32_t x, int32_t y, int32_t width, int32_t height) {
  return {id, kRoot, kPage, {x, y, width, height}, theme::kCard};
}

constexpr LayoutRecord Heading(ItemId id, ItemId card, int32_t width, EFI_STRING_ID text) {
  return {id,  card, kLabel, {kCardPadding, kHeadingTop, width, kHeadingHeight}, theme::kHeading,
          text};
}

// The lines of a card follow one another, so that one that wraps pushes the rest down.
constexpr LayoutRecord Lines(ItemId id, ItemId card, int32_t width, int32_t lines) {
  return {id,
          card,
          kVerticalList,
          {kCardPadding, kCardLinesTop, width, lines * kLineHeight},
          theme::kList};
}

constexpr LayoutRecord LineRecord(ItemId id, ItemId list, int32_t width) {
  return {id, list, kLabel, {0, 0, width, kLineHeight}, theme::kLabel, strings::kEasyNotAvailable};
}

constexpr LayoutRecord ToolButton(ItemId id, int32_t x, int32_t width, EFI_STRING_ID text) {
  return {id,   kTopBar, kButton,    {x, kToolTop, width, kToolHeight}, theme::kFlatButton,
          text, nullptr, kTakesFocus};
}

constexpr LayoutRecord CardButton(ItemId id, ItemId card, int32_t card_width, int32_t width,
                                  EFI_STRING_ID text,
                                  toolkit::AttributeList attributes = kTakesFocus) {
  return {id,
          card,
          kButton,
          {card_width - kCardPadding - width, kCardButtonTop, width, kCardButtonHeight},
          theme::kFlatButton,
          text,
          nullptr,
          attributes};
}

constexpr LayoutRecord ExitButton(ItemId id, int32_t x, int32_t width, EFI_STRING_ID text,
                                  toolkit::AttributeList look = theme::kButton) {
  return {id,   kBottomBar, kButton, {x, kExitButtonTop, width, theme::kPushButtonHeight},
          look, text,       nullptr, kTakesFocus};
}

// The n-th fan's place in the fan list: two columns, filled down first.
constexpr Place FanCell(size_t n) {
  const auto column = static_cast<int32_t>(n) / kFanRows;
  const auto row = static_cast<int32_t>(n) % kFanRows;
  return {column * (kFanCellWidth + kGrid), row * kFanCellHeight, kFanCellWidth, kFanCellHeight};
}

inline constexpr LayoutRecord kBootEntryRecord{
    kBootEntry,          kNoItem, kButton, {0, 0, kBootEntryWidth, kBootEntryHeight},
    theme::kDraggedItem, 0,       nullptr, kTakesFocus};

// Like the advanced window, it has no picture for a board's `SIBoardItemControl` to take off.
inline constexpr LayoutRecord kEasyLayout[] = {
    {kRoot, kNoItem, kSlidingPage, kWholeScreen, theme::kScreen},
    {kTopBar, kRoot, kPage, {0, 0, 1024, kTopBarHeight}, kBarLook},
    {kTitle,
     kTopBar,
     kLabel,
     {3 * kGrid, kGrid, 30 * kGrid, 5 * kGrid},
     theme::kTitle,
     strings::kSetupTitle},
    {kTuningWizardButton,
     kTopBar,
     kButton,
     {kTuningWizardX, kToolTop, kTuningWizardWidth, kToolHeight},
     theme::kFlatButton,
     strings::kEasyTuningWizardButton,
     nullptr,
     kShowsTooltip},
    ToolButton(kLanguageButton, kLanguageX, kLanguageWidth, strings::kLanguageName),
    ToolButton(kSearchButton, kSearchX, kSearchWidth, strings::kEasySearchButton),
    ToolButton(kLightingButton, kLightingX, kLightingWidth, strings::kEasyLightingButton),
    {kClock,
     kTopBar,
     kCalendar,
     {kClockX, kToolTop, kClockWidth, kToolHeight},
     theme::kCalendar,
     0,
     nullptr,
     kTakesFocus},

    Card(kInfoCard, kLeftX, kInfoTop, kSideWidth, kInfoHeight),
    Heading(kInfoHeading, kInfoCard, kSideInner, strings::kEasyInformation),
    Lines(kInfoList, kInfoCard, kSideInner, kInfoLines),
    LineRecord(kBoardLine, kInfoList, kSideInner),
    LineRecord(kProcessorLine, kInfoList, kSideInner),
    LineRecord(kSpeedLine, kInfoList, kSideInner),
    LineRecord(kMemoryLine, kInfoList, kSideInner),

    Card(kTemperatureCard, kLeftX, kTemperatureTop, kSideWidth, kTemperatureHeight),
    Heading(kTemperatureHeading, kTemperatureCard, kSideInner, strings::kEasyCpuTemperature),
    {kTemperatureValue,
     kTemperatureCard,
     kLabel,
     {kCardPadding + kSideInner / 2, kHeadingTop, kSideInner / 2, kHeadingHeight},
     theme::kHeading,
     strings::kEasyNotAvailable,
     nullptr,
     kAccentText},
    {kTemperatureChart,
     kTemperatureCard,
     kCurveChart,
     {kCardPadding, kCardLinesTop, kTemperatureChartWidth, kTemperatureChartHeight},
     theme::kChart,
     0,
     nullptr,
     kTemperatureLook},

    Card(kVoltageCard, kLeftX, kVoltageTop, kSideWidth, kVoltageHeight),
    {kVoltageName,
     kVoltageCard,
     kLabel,
     {kCardPadding, kHeadingTop, kSideInner, kHeadingHeight},
     theme::kHeading,
     strings::kEasyCoreVoltage},
    {kVoltageValue,
     kVoltageCard,
     kLabel,
     {kCardPadding, kHeadingTop + kHeadingHeight, kSideInner, kBigValueHeight},
     theme::kTitle,
     strings::kEasyNotAvailable},
    {kBoardTemperatureName,
     kVoltageCard,
     kLabel,
     {kCardPadding, kSecondValueTop, kSideInner, kHeadingHeight},
     theme::kHeading,
     strings::kEasyBoardTemperature},
    {kBoardTemperatureValue,
     kVoltageCard,
     kLabel,
     {kCardPadding, kSecondValueTop + kHeadingHeight, kSideInner, kBigValueHeight},
     theme::kTitle,
     strings::kEasyNotAvailable},

    Card(kDramCard, kMiddleX, kDramTop, kMiddleWidth, kDramHeight),
    Heading(kDramHeading, kDramCard, kMiddleInner, strings::kEasyDramStatus),
    Lines(kDramList, kDramCard, kMiddleInner, kDramLines),
    Card(kSataCard, kMiddleX, kSataTop, kMiddleWidth, kSataHeight),
    Heading(kSataHeading, kSataCard, kMiddleInner, strings::kEasySataInformation),
    Lines(kSataList, kSataCard, kMiddleInner, kSataLines),
    Card(kProfileCard, kMiddleX, kProfileTop, kMiddleWidth, kProfileHeight),
    Heading(kProfileHeading, kProfileCard, kMiddleInner, strings::kEasyMemoryProfile),
    {kProfileDropDown,
     kProfileCard,
     kDropDown,
     {kCardPadding, kCardLinesTop, kProfileDropDownWidth, theme::kValueHeight},
     theme::kDropDown,
     0,
     nullptr,
     kTakesFocus},
    {kProfileValue,
     kProfileCard,
     kLabel,
     {kCardPadding + kProfileDropDownWidth + kGap, kCardLinesTop + kGrid / 2,
      kMiddleInner - kProfileDropDownWidth - kGap, kLineHeight},
     theme::kSecondaryLabel,
     strings::kEasyMemoryProfileOff},

    Card(kFanCard, kRightX, kFanTop, kSideWidth, kFanHeight),
    Heading(kFanHeading, kFanCard, kSideInner - kFanControlWidth, strings::kEasyFanProfile),
    CardButton(kFanControlButton, kFanCard, kSideWidth, kFanControlWidth, strings::kFanTitle,
               kShowsTooltip),
    {kFanList, kFanCard, kPage, {kCardPadding, kCardLinesTop, kSideInner, kFanListHeight}},
    {kFanChartTitle,
     kFanCard,
     kLabel,
     {kCardPadding, kFanChartTitleTop, kSideInner, kFanNameHeight},
     theme::kCaption,
     strings::kEasyCpuFanChart},
    {kFanChart,
     kFanCard,
     kCurveChart,
     {kCardPadding, kFanChartTop, kSideInner, kFanChartHeight},
     theme::kChart,
     0,
     nullptr,
     kFanCurveLook},

    Card(kTuningCard, kRightX, kTuningTop, kSideWidth, kTuningHeight),
    Heading(kTuningHeading, kTuningCard, kSideInner, strings::kEasyTuning),
    {kTuningHelp,
     kTuningCard,
     kLabel,
     {kCardPadding, kCardLinesTop, kSideInner, 5 * kGrid},
     theme::kCaption,
     strings::kEasyTuningHelp},
    {kTuningPrevious,
     kTuningCard,
     kButton,
     {kCardPadding, kSelectorTop, kArrowWidth, kSelectorHeight},
     theme::kButton,
     strings::kEasyPreviousArrow,
     nullptr,
     kTakesFocus},
    {kTuningName,
     kTuningCard,
     kButton,
     {kCardPadding + kArrowWidth + kGrid, kSelectorTop, kTuningNameWidth, kSelectorHeight},
     theme::kButton,
     strings::kEasyNormal,
     nullptr,
     kChoiceText},
    {kTuningNext,
     kTuningCard,
     kButton,
     {kCardPadding + kSideInner - kArrowWidth, kSelectorTop, kArrowWidth, kSelectorHeight},
     theme::kButton,
     strings::kEasyNextArrow,
     nullptr,
     kTakesFocus},

    {kBootCard, kRoot, kPage, {kGap, kBootTop, kBootWidth, kBootHeight}, theme::kCard},
    {kBootHeading,
     kBootCard,
     kLabel,
     {kCardPadding, kHeadingTop, kSideInner, kHeadingHeight},
     theme::kHeading,
     strings::kEasyBootPriority},
    {kBootHelp,
     kBootCard,
     kLabel,
     {kCardPadding + kSideInner, kHeadingTop + kGrid / 2,
      kBootWidth - kSideInner - 2 * kCardPadding - kBootMenuWidth - kBootSwitchWidth - 2 * kGrid,
      kHeadingHeight},
     theme::kCaption,
     strings::kEasyBootHelp},
    CardButton(kBootSwitchButton, kBootCard, kBootWidth - kBootMenuWidth - kGrid, kBootSwitchWidth,
               strings::kEasyBootSwitchAll),
    CardButton(kBootMenuButton, kBootCard, kBootWidth, kBootMenuWidth,
               strings::kEasyBootMenuButton),
    {kBootList,
     kBootCard,
     kStack,
     {kCardPadding, kBootListTop, kBootWidth - 2 * kCardPadding, kBootListHeight},
     theme::kRowStack},
    {kNoBootOption,
     kBootCard,
     kLabel,
     {kCardPadding, kBootListTop + kGrid, kSideInner, kLineHeight},
     theme::kSecondaryLabel,
     strings::kEasyNoBootOption},

    {kBottomBar, kRoot, kPage, {0, kBottomBarTop, 1024, kBottomBarHeight}, kBarLook},
    ExitButton(kDefaultsButton, kDefaultsX, kDefaultsWidth, strings::kEasyDefaults),
    ExitButton(kSaveExitButton, kSaveExitX, kSaveExitWidth, strings::kEasySaveExit,
               theme::kPrimaryButton),
    ExitButton(kAdvancedButton, kAdvancedX, kAdvancedWidth, strings::kEasyAdvancedMode),
    {kFaqButton,
     kBottomBar,
     kButton,
     {kGap, kExitButtonTop, kFaqWidth, theme::kPushButtonHeight},
     theme::kFlatButton,
     strings::kEasyFaqButton,
     nullptr,
     kShowsTooltip},
};

}  // namespace vorn::frontend::easy
