// Screens are data: a table of these, in the pixels of a 1024x768 screen.
//
//   enum : ItemId { kRoot = 1, kTitle, kOk };
//   constexpr LayoutRecord kLayout[] = {
//       {kRoot, kNoItem, kSlidingPage, kWholeScreen},
//       {kTitle, kRoot, kLabel, {24, 16, 400, 32}, theme::kHeading, strings::kHello},
//       {kOk, kRoot, kButton, {24, 64, 120, 36}, theme::kButton, strings::kOk, DismissDialog},
//   };
//   MenuTree tree = BuildMenuTree(kLayout);
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "toolkit/controls/attribute.h"
#include "toolkit/controls/factory_type.h"

namespace vorn::frontend {

// Names a node within its tree.
using ItemId = uint32_t;
inline constexpr ItemId kNoItem = 0;

// From the parent's corner. A side of 0 is left to the style or the widget, and an empty place
// leaves the position to them, too.
struct Place {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

inline constexpr Place kWholeScreen{0, 0, 1024, 768};

struct LayoutRecord {
  ItemId id = kNoItem;
  ItemId parent = kNoItem;  // It stands earlier in the table.
  toolkit::FactoryType type = toolkit::FactoryType::kNone;
  Place place = {};
  toolkit::AttributeList style = {};
  EFI_STRING_ID text = 0;
  void (*handler)() = nullptr;       // Runs when the widget is activated.
  toolkit::AttributeList more = {};  // Wins over the style.
};

// A screen that a board trims, by `SIBoardItemControl`, is built from a copy of its table without
// those items.
inline void RemoveLayoutRecords(std::vector<LayoutRecord>& table, std::span<const ItemId> ids) {
  std::erase_if(table, [&](const LayoutRecord& record) {
    return std::ranges::find(ids, record.id) != ids.end();
  });
}

}  // namespace vorn::frontend
