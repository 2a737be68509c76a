// What the pages that work on files of a stick, the flash utility and the profile page, have
// alike: the title row, with a USB stick at its right end that a board may take off both
// (`SIBoardItemControl`), and how the page answers its drive list, folder list and exit button.
#pragma once

#include <functional>

#include "frontend/menu/layout_record.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_node.h"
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

// The page's items that are answered alike.
struct BrowserItems {
  ItemId root;
  ItemId drives;
  ItemId folder;
  ItemId exit;
};

struct BrowserHandlers {
  std::function<void()> leave;
  std::function<void(const KeyRecord&)> root_key;
  std::function<void(uint64_t index)> drive_chosen;
  std::function<void(uint64_t index)> file_chosen;
};

// Cancelling the page or either list, and the exit button, leave the page; a drive or a file
// chosen is handed on by its place in its list.
inline void BindBrowser(MenuNode& page, const BrowserItems& items, const BrowserHandlers& on) {
  FrontEndItem& root = page[items.root].item();
  root.on_cancel = on.leave;
  root.on_key = on.root_key;
  const auto bind_list = [&](ItemId id, const std::function<void(uint64_t)>& chosen) {
    FrontEndItem& list = page[id].item();
    list.on_commit = [chosen](const toolkit::ControlEvent& event) { chosen(NumberOf(event)); };
    list.on_cancel = on.leave;
  };
  bind_list(items.drives, on.drive_chosen);
  bind_list(items.folder, on.file_chosen);
  page[items.exit].item().on_commit = [leave = on.leave](const toolkit::ControlEvent&) { leave(); };
}

}  // namespace vorn::frontend::stick_art
