// The frame that setup's dialogs share: a shade over the whole screen and a card centred on it,
// with a heading and a line of text across its top and two buttons at its foot.
#pragma once

#include "frontend/menu/layout_record.h"
#include "toolkit/theme/containers.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend::dialog {

inline constexpr int32_t kScreenWidth = 1024;
inline constexpr int32_t kScreenHeight = 768;
inline constexpr int32_t kInset = 3 * theme::kGrid;
inline constexpr int32_t kHeadingHeight = 4 * theme::kGrid;
inline constexpr int32_t kMessageTop = kInset + 5 * theme::kGrid;
inline constexpr toolkit::Attribute kTakesFocus[] = {{toolkit::AttributeId::kFocusable, true}};

constexpr LayoutRecord Shade(ItemId id) {
  return {id, kNoItem, toolkit::FactoryType::kSlidingPage, kWholeScreen, theme::kDialogScreen};
}

constexpr LayoutRecord Card(ItemId id, ItemId shade, int32_t width, int32_t height) {
  return {id,
          shade,
          toolkit::FactoryType::kPage,
          {(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height},
          theme::kDialogCard};
}

constexpr LayoutRecord Heading(ItemId id, ItemId card, int32_t card_width, EFI_STRING_ID text = 0) {
  return {id,
          card,
          toolkit::FactoryType::kLabel,
          {kInset, kInset, card_width - 2 * kInset, kHeadingHeight},
          theme::kHeading,
          text};
}

constexpr LayoutRecord Message(ItemId id, ItemId card, int32_t card_width, int32_t height,
                               EFI_STRING_ID text = 0) {
  return {id,
          card,
          toolkit::FactoryType::kLabel,
          {kInset, kMessageTop, card_width - 2 * kInset, height},
          theme::kLabel,
          text};
}

constexpr int32_t ButtonTop(int32_t card_height) {
  return card_height - kInset - theme::kPushButtonHeight;
}

// The first of the two buttons is the primary one, left of the other.
constexpr LayoutRecord FirstButton(ItemId id, ItemId card, int32_t card_width, int32_t card_height,
                                   EFI_STRING_ID text) {
  return {id,
          card,
          toolkit::FactoryType::kButton,
          {card_width - kInset - 2 * theme::kPushButtonWidth - theme::kGrid, ButtonTop(card_height),
           0, 0},
          theme::kPrimaryButton,
          text,
          nullptr,
          kTakesFocus};
}

constexpr LayoutRecord SecondButton(ItemId id, ItemId card, int32_t card_width, int32_t card_height,
                                    EFI_STRING_ID text) {
  return {id,
          card,
          toolkit::FactoryType::kButton,
          {card_width - kInset - theme::kPushButtonWidth, ButtonTop(card_height), 0, 0},
          theme::kButton,
          text,
          nullptr,
          kTakesFocus};
}

}  // namespace vorn::frontend::dialog
