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

// The boot order page's first entry, by which its tests find the list. Each entry after it has
// the next id.
namespace front_page {

inline constexpr ItemId kFirstBootEntry = 0x100;

}  // namespace front_page

}  // namespace vorn::frontend
