// The title row of the pages that work on files of a stick, the flash utility and the profile
// page: the title, and a USB stick at its right end that a board may take off both
// (`SIBoardItemControl`).
#pragma once

#include "frontend/menu/layout_record.h"
#include "toolkit/theme/controls.h"

namespace vorn::frontend::stick_art {

inline constexpr uint16_t kImage = 3180;
inline constexpr int32_t kWidth = 112;
inline constexpr int32_t kHeight = 40;
inline constexpr int32_t kTop = 20;
inline constexpr int32_t kGap = 16;
inline constexpr toolkit::Attribute kLook[] = {{toolkit::AttributeId::kNormalImage, kImage},
                                               {toolkit::AttributeId::kFocusable, false}};

// The row spans `width` from `left`.
constexpr LayoutRecord Stick(ItemId id, ItemId parent, int32_t left, int32_t width) {
  return {id,
          parent,
          toolkit::FactoryType::kImageItem,
          {left + width - kWidth, kTop, kWidth, kHeight},
          {},
          0,
          nullptr,
          kLook};
}

constexpr LayoutRecord Title(ItemId id, ItemId parent, int32_t left, int32_t width,
                             EFI_STRING_ID text) {
  return {id,
          parent,
          toolkit::FactoryType::kLabel,
          {left, kTop, width - kWidth - kGap, kHeight},
          theme::kTitle,
          text};
}

}  // namespace vorn::frontend::stick_art
