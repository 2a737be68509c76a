#include "frontend/screens/gpu_census.h"

#include "engine/strings/hii_strings.h"
#include "frontend/menu/tooltips.h"
#include "platform/base/format.h"
#include "resources/strings/gpu_census.h"
#include "toolkit/core/application.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend {
namespace {

using enum toolkit::FactoryType;
using enum toolkit::AttributeId;
using utilities::GpuSlot;
using utilities::GpuSlotState;
using utilities::GpuVendor;

// The pictures of a slot, 184x64.
constexpr uint16_t kEmptySlotArt = 3170;
constexpr uint16_t kRecommendedCardArt = 3171;
constexpr uint16_t kMisplacedCardArt = 3172;
constexpr uint16_t kNarrowSlotArt = 3173;
constexpr uint16_t kNoDisplayArt = 3174;
constexpr int32_t kArtWidth = 184;
constexpr int32_t kArtHeight = 64;

// Each part of a slot's row has an id for each look that it can take.
using enum gpu_census::Item;

// The tooltip of a card in the wrong slot, below the pointer.
constexpr int32_t kTooltipDrop = 25;
constexpr int32_t kTooltipWidth = 115;

constexpr int32_t kRowHeight = 13 * theme::kGrid;
constexpr int32_t kRowGap = theme::kGrid;
constexpr int32_t kArtLeft = 2 * theme::kGrid;
constexpr int32_t kTextLeft = kArtLeft + kArtWidth + 3 * theme::kGrid;
constexpr int32_t kLineHeight = 3 * theme::kGrid;
constexpr int32_t kLabelTop = theme::kGrid + theme::kGrid / 2;
constexpr int32_t kCardTop = kLabelTop + kLineHeight + theme::kGrid / 2;
constexpr int32_t kWarningTop = kCardTop + 2 * kLineHeight;

constexpr auto kGoodText = theme::TextColors(
    {theme::kGood, theme::kGood, theme::kDisabledText, theme::kGood, theme::kGood});
constexpr auto kWarningText = theme::TextColors(
    {theme::kWarning, theme::kWarning, theme::kDisabledText, theme::kWarning, theme::kWarning});
constexpr auto kGoodHeading = theme::Extend(theme::kHeading, kGoodText);
constexpr auto kWarningHeading = theme::Extend(theme::kHeading, kWarningText);
constexpr auto kWarningCaption = theme::Extend(theme::kCaption, kWarningText);
constexpr auto kSlotCard = theme::Extend(theme::kCard, {{kFillColor, theme::kRaised}});

struct Look {
  ItemId id;
  toolkit::AttributeList style;
  uint16_t art = 0;
};

// What each id looks like on the page.
constexpr Look kLooks[] = {
    {kRecommendedLabel, kGoodHeading},
    {kMisplacedLabel, kWarningHeading},
    {kPlainLabel, theme::kHeading},
    {kWarningLine, kWarningCaption},
    {kNoWarning, theme::kCaption},
    {kRecommendedPicture, {}, kRecommendedCardArt},
    {kMisplacedPicture, {}, kMisplacedCardArt},
    {kEmptyPicture, {}, kEmptySlotArt},
    {kNarrowPicture, {}, kNarrowSlotArt},
    {kNoDisplayPicture, {}, kNoDisplayArt},
    {kRecommendedCard, theme::kLabel},
    {kMisplacedCard, theme::kLabel},
    {kNoCardLine, theme::kSecondaryLabel},
    {kRecommendedLink, theme::kSecondaryLabel},
    {kMisplacedLink, theme::kSecondaryLabel},
    {kWhereToButton, theme::kButton},
};

const Look& LookOf(ItemId id) {
  for (const Look& look : kLooks)
    if (look.id == id) return look;
  return kLooks[0];
}

ItemId LabelLook(GpuSlotState state) {
  switch (state) {
    case GpuSlotState::kRecommended: return kRecommendedLabel;
    case GpuSlotState::kNotRecommended: return kMisplacedLabel;
    default: return kPlainLabel;
  }
}

ItemId PictureLook(GpuSlotState state) {
  switch (state) {
    case GpuSlotState::kNoCard: return kEmptyPicture;
    case GpuSlotState::kRecommended: return kRecommendedPicture;
    case GpuSlotState::kNotRecommended: return kMisplacedPicture;
    case GpuSlotState::kNarrowSlot: return kNarrowPicture;
    default: return kNoDisplayPicture;
  }
}

ItemId CardLook(GpuSlotState state) {
  switch (state) {
    case GpuSlotState::kRecommended: return kRecommendedCard;
    case GpuSlotState::kNotRecommended: return kMisplacedCard;
    default: return kNoCardLine;
  }
}

bool ShowsCard(GpuSlotState state) {
  return state != GpuSlotState::kNoCard && state != GpuSlotState::kNoDisplay;
}

EFI_STRING_ID CardText(const GpuSlot& slot) {
  if (!ShowsCard(slot.state)) return strings::kGpuNoCard;
  switch (slot.vendor) {
    case GpuVendor::kAmd: return strings::kGpuAmdCard;
    case GpuVendor::kNvidia: return strings::kGpuNvidiaCard;
    default: return strings::kGpuOtherCard;
  }
}

// Where the cards belong, by how many display slots were found.
EFI_STRING_ID WhereToText(const utilities::GpuSlotStatus& status) {
  return status.display_slots == 1 ? strings::kGpuOneCardSlots : strings::kGpuTwoCardSlots;
}

void ShowWhereTo(EFI_STRING_ID text, toolkit::Position at) {
  ShowTooltip(engine::OwnText(text), {at.x, at.y + kTooltipDrop}, kTooltipWidth);
}

// The pointer rests on a misplaced card's button (true), or has left it.
void GpuSlotTooltipCallback(EFI_STRING_ID where_to, bool over) {
  if (over) return ShowWhereTo(where_to, toolkit::App().GetPointerPosition());
  HideTooltip();
}

MenuNode& AddPart(MenuNode& parent, ItemId element, ItemId look, Place place,
                  EFI_STRING_ID text = 0) {
  const Look& shown = LookOf(look);
  MenuNode& node = parent.Add({element, kNoItem, element == kPictureElement ? kImageItem : kLabel,
                               place, shown.style, text});
  if (shown.art != 0) node.AddAttributes({{kNormalImage, shown.art}, {kFocusable, false}});
  return node;
}

void AddWhereToButton(MenuNode& row, EFI_STRING_ID where_to, int32_t width) {
  const Place place{width - 2 * theme::kGrid - theme::kPushButtonWidth,
                    (kRowHeight - theme::kPushButtonHeight) / 2, theme::kPushButtonWidth,
                    theme::kPushButtonHeight};
  MenuNode& button = row.Add({kButtonElement, kNoItem, kButton, place, LookOf(kWhereToButton).style,
                              strings::kGpuWhereToButton});
  button.AddAttributes({{kFocusable, true}, {kReportPointer, true}});
  FrontEndItem& item = button.item();
  item.on_pointer = [where_to](bool over) { GpuSlotTooltipCallback(where_to, over); };
  // By keyboard the same text shows below the button.
  item.on_focus = [where_to, &button](bool entered) {
    if (!entered || !button.view()) return HideTooltip();
    const toolkit::CView& view = *button.view();
    ShowWhereTo(where_to, {view.GetAbsX(), view.GetAbsY() + view.GetHeight()});
  };
  item.on_commit = [where_to](const auto&) { ShowTooltipAtCursor(engine::OwnText(where_to)); };
}

std::unique_ptr<MenuNode> BuildSlotRow(const utilities::GpuSlotStatus& status, size_t index,
                                       int32_t width) {
  const GpuSlot& slot = status.slots[index];
  auto row = std::make_unique<MenuNode>(
      LayoutRecord{kSlotRow, kNoItem, kPage, {0, 0, width, kRowHeight + kRowGap}});
  MenuNode& card = row->Add({kSlotRow, kNoItem, kPage, {0, 0, width, kRowHeight}, kSlotCard});
  const int32_t text_width = width - kTextLeft - theme::kPushButtonWidth - 4 * theme::kGrid;

  AddPart(card, kPictureElement, PictureLook(slot.state),
          {kArtLeft, (kRowHeight - kArtHeight) / 2, kArtWidth, kArtHeight});
  AddPart(card, kSlotLabelElement, LabelLook(slot.state),
          {kTextLeft, kLabelTop, text_width, kLineHeight})
      .SetText(WideSPrint(engine::OwnText(strings::kGpuSlotLabel), utilities::kGpuSlotWidths[index],
                          index + 1));
  if (slot.state != GpuSlotState::kNarrowSlot) {
    MenuNode& lines = card.Add(
        {kCardLinesElement, kNoItem, kPage, {kTextLeft, kCardTop, text_width, 2 * kLineHeight}});
    AddPart(lines, kCardLineElement, CardLook(slot.state), {0, 0, text_width, kLineHeight},
            CardText(slot));
    if (slot.state != GpuSlotState::kNoCard) {
      const ItemId link =
          slot.state == GpuSlotState::kNotRecommended ? kMisplacedLink : kRecommendedLink;
      AddPart(lines, kCardLineElement, link, {0, kLineHeight, text_width, kLineHeight})
          .SetText(WideSPrint(engine::OwnText(strings::kGpuLinkWidth), slot.link_width));
    }
  }
  const bool misplaced = slot.state == GpuSlotState::kNotRecommended;
  AddPart(card, kWarningElement, misplaced ? kWarningLine : kNoWarning,
          {kTextLeft, kWarningTop, text_width, kLineHeight},
          misplaced ? strings::kGpuSlotWarning : 0);
  if (misplaced) AddWhereToButton(card, WhereToText(status), width);
  return row;
}

}  // namespace

std::array<std::unique_ptr<MenuNode>, utilities::kGpuSlotCount> BuildGpuSlotRows(
    const utilities::GpuSlotStatus& status, int32_t width) {
  std::array<std::unique_ptr<MenuNode>, utilities::kGpuSlotCount> rows;
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = BuildSlotRow(status, i, width);
  return rows;
}

std::array<std::unique_ptr<MenuNode>, utilities::kGpuSlotCount> BuildGpuSlotPage(int32_t width) {
  return BuildGpuSlotRows(utilities::BoardGpuSlots(), width);
}

}  // namespace vorn::frontend
