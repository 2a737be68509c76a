// The wizard pop-up that the tuning and RAID wizards share: a card with a title, and below it one
// section at a time. A section has a rail of steps on its left and its pages on the right, each
// page with its buttons along its foot.
#pragma once

#include "frontend/menu/layout_record.h"
#include "frontend/menu/menu_node.h"
#include "frontend/screens/dialog_frame.h"
#include "resources/strings/common.h"
#include "resources/strings/tuning_wizard.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend::wizard {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;

// Each node's id is its element's id and this.
inline constexpr ItemId kItemOffset = 0x800;
inline constexpr ItemId kFrame = 0xD001 + kItemOffset;

inline constexpr int32_t kCardWidth = 96 * theme::kGrid;
inline constexpr int32_t kCardHeight = 60 * theme::kGrid;
inline constexpr int32_t kInset = dialog::kInset;
inline constexpr int32_t kBodyTop = kInset + 7 * theme::kGrid;
inline constexpr int32_t kBodyWidth = kCardWidth - 2 * kInset;
inline constexpr int32_t kBodyHeight = kCardHeight - kBodyTop - kInset;
inline constexpr int32_t kRailWidth = 28 * theme::kGrid;
inline constexpr int32_t kStepInset = 2 * theme::kGrid;
inline constexpr int32_t kStepHeight = 7 * theme::kGrid;
inline constexpr int32_t kPageLeft = kRailWidth + 3 * theme::kGrid;
inline constexpr int32_t kPageWidth = kBodyWidth - kPageLeft;

inline constexpr int32_t kButtonTop = kBodyHeight - theme::kPushButtonHeight;
inline constexpr int32_t kButtonStep = theme::kPushButtonWidth + theme::kGrid;
inline constexpr int32_t kCancelX = kPageWidth - theme::kPushButtonWidth;
inline constexpr int32_t kNextX = kCancelX - kButtonStep;
inline constexpr int32_t kBackX = kNextX - kButtonStep;

inline constexpr int32_t kHalfWidth = (kPageWidth - 2 * theme::kGrid) / 2;
inline constexpr int32_t kRightHalf = kHalfWidth + 2 * theme::kGrid;
inline constexpr int32_t kLineHeight = 4 * theme::kGrid;
inline constexpr int32_t kChoiceTop = 2 * kLineHeight;
inline constexpr int32_t kChoiceHeight = 8 * theme::kGrid;
inline constexpr int32_t kLargeChoiceHeight = 14 * theme::kGrid;

inline constexpr auto kRail = theme::Extend(theme::kCard, {{kFillColor, theme::kWell}});
inline constexpr auto kStep = theme::kSecondaryLabel;
inline constexpr auto kCurrentStep =
    theme::Extend(kStep, theme::TextColors({theme::kAccent, theme::kAccent, theme::kDisabledText,
                                            theme::kAccent, theme::kAccent}));
inline constexpr toolkit::Attribute kTakesFocus[] = {{kFocusable, true}};

constexpr LayoutRecord Section(ItemId id) {
  return {id, kFrame, kPage, {kInset, kBodyTop, kBodyWidth, kBodyHeight}};
}

constexpr LayoutRecord Rail(ItemId id, ItemId section) {
  return {id, section, kPage, {0, 0, kRailWidth, kBodyHeight}, kRail};
}

constexpr LayoutRecord Step(ItemId id, ItemId rail, size_t index, EFI_STRING_ID text) {
  return {id,
          rail,
          kLabel,
          {kStepInset, kStepInset + static_cast<int32_t>(index) * kStepHeight,
           kRailWidth - 2 * kStepInset, kStepHeight},
          kStep,
          text};
}

constexpr LayoutRecord Page(ItemId id, ItemId section) {
  return {id, section, kPage, {kPageLeft, 0, kPageWidth, kBodyHeight}};
}

constexpr LayoutRecord Button(ItemId id, ItemId page, int32_t x, EFI_STRING_ID text,
                              bool primary = false) {
  return {id,
          page,
          kButton,
          {x, kButtonTop, 0, 0},
          primary ? toolkit::AttributeList(theme::kPrimaryButton)
                  : toolkit::AttributeList(theme::kButton),
          text,
          nullptr,
          kTakesFocus};
}

// A page's way back, on, and out, along its foot.
constexpr LayoutRecord BackButton(ItemId id, ItemId page) {
  return Button(id, page, kBackX, strings::kWizardBack);
}
constexpr LayoutRecord NextButton(ItemId id, ItemId page) {
  return Button(id, page, kNextX, strings::kWizardNext, true);
}
constexpr LayoutRecord CancelButton(ItemId id, ItemId page) {
  return Button(id, page, kCancelX, strings::kCancel);
}

// A page's column: things that are offered side by side stand in the two halves.
enum class Half : uint8_t { kLeft, kRight };
constexpr Place HalfOfPage(Half half, int32_t top, int32_t height) {
  return {half == Half::kLeft ? 0 : kRightHalf, top, kHalfWidth, height};
}

// One of a group of which the chosen one wears the accent (MarkChoice). Without a row, it is one of
// the two large choices below the page's question.
constexpr LayoutRecord Choice(ItemId id, ItemId page, Half half, EFI_STRING_ID text,
                              int32_t top = kChoiceTop, int32_t height = kLargeChoiceHeight) {
  return {id,   page,    kButton,    HalfOfPage(half, top, height), theme::kButton,
          text, nullptr, kTakesFocus};
}

constexpr LayoutRecord Text(ItemId id, ItemId page, Place place, toolkit::AttributeList style,
                            EFI_STRING_ID text = 0) {
  return {id, page, kLabel, place, style, text};
}

// What a page asks, in two lines across its top.
constexpr LayoutRecord Question(ItemId id, ItemId page, EFI_STRING_ID text) {
  return Text(id, page, {0, 0, kPageWidth, 2 * kLineHeight}, theme::kLabel, text);
}

// The pop-up's tree, made at its first opening and kept for the rest of the run.
MenuNode& TuningWizardTree();
inline MenuNode& Node(ItemId id) { return TuningWizardTree()[id]; }

// Shows one page of a section and marks its step; the focus goes to the page's first control,
// which it gives.
MenuNode* ShowPage(std::span<const ItemId> pages, ItemId page, std::span<const ItemId> steps,
                   size_t step);

// Only the chosen button wears the accent.
void MarkChoice(ItemId button, bool chosen);

// Shows that section, and hides the other.
void ShowSection(ItemId section);

}  // namespace vorn::frontend::wizard
