// The start page with its five tiles, the boot order page and the BBS menu: built at each start
// of setup, and what Esc and the exit boxes come back to.
#pragma once

#include <optional>
#include <vector>

#include "frontend/menu/menu_node.h"
#include "platform/uefi/variable.h"

namespace vorn::frontend {

// The tiles' order, as record numbers of the front page's table.
inline constexpr uefi::VariableKey kFrontPageOrderVariable{
    u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid};

// All three, for this run of setup.
void BuildFrontPageTrees();
MenuNode* FrontPageTree();
MenuNode* BootOrderMenuTree();
MenuNode* BbsMenuTree();

// Makes it the tree that dialogs return to, or only shows it.
enum class FrontPageShow : bool { kShowOnly, kMakeCurrent };
void ShowFrontPage(FrontPageShow how);

// Stores the tiles' order, changed or not, when the tiles have been arranged.
[[nodiscard]] EFI_STATUS SaveFrontPageOrder();
// The order that the boot order page has arranged and not yet stored; taking it clears it.
std::optional<std::vector<uint16_t>> TakePendingBootOrder();

// The ids of the three pages' items, by which their tests find them.
namespace front_page {

// The start page: the strip of tiles, from Setup to the BBS menu in their stored order.
enum StartItem : ItemId {
  kFrontRoot = 40,
  kFrontStrip = 42,
  kFrontNotice,
  kFrontStart,
  kSetupTile,
  kExitTile,
  kShellTile,
  kBootOrderTile,
  kBbsMenuTile,
};

// The boot order page. Each entry after the first has the next id.
enum BootOrderItem : ItemId {
  kBootRoot = 50,
  kBootBack = 52,
  kBootTitle,
  kBootSide,
  kBootSideItem,
  kBootList,
  kFirstBootEntry = 0x100,
};

// The BBS menu. Each entry after the first has the next id.
enum BbsItem : ItemId {
  kBbsRoot = 57,
  kBbsBack = 59,
  kBbsTitle,
  kBbsList,
  kFirstBbsEntry = 0x100,
};

}  // namespace front_page

}  // namespace vorn::frontend
