// The boot override list that F8 at the logo asks for, shown before setup's pages, and the boot
// that follows the choice.
#pragma once

#include <string>
#include <vector>

#include "frontend/menu/menu_node.h"
#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

// Lists the boot entries, then "Enter Setup". A choice is booted, then the other entries in turn;
// "Enter Setup", or a boot that comes back, goes on into setup. The screen is as it was after.
void RunPostBootMenu();

// Leaves the choice in the boot-now list, or asks for setup. Esc, or a list closed without a
// pick, chooses the first entry, and the platform is told that the boot is near.
EFI_STATUS ShowBootNowList();

// F8 in easy mode: a pop-up of the entries that can boot, over what is shown. Without any, a box
// says so.
void ShowBootOverrideMenu();
// Its fixed part; the entries come from the callback.
MenuTree BuildBootOverrideMenu();
void CloseBootOverrideMenu();
// Positions as an option list's callback takes them: kFillList asks for the names, which are those
// of the entries that are neither disabled nor hidden; kCancelList closes the pop-up; any other is
// the chosen item, which is booted.
inline constexpr int32_t kFillList = -1;
inline constexpr int32_t kCancelList = -2;
EFI_STATUS BootOverrideMenuCallback(std::vector<std::u16string>& names, int32_t position);

// Boots that boot-now entry with the screen and the pointer lent out, and takes them back if it
// returns.
void BootFromSetup(size_t entry);
// The shell of the firmware's volumes, or else "shell.efi" from any volume, in the same way.
void LaunchFrontPageShell();

// The F8 entry of the hot keys: only on the easy-mode page, and only where the board allows it.
void BootOverrideKeyHandler();
// Easy mode names its tree here.
void SetEasyModeTree(MenuNode* tree);
// Whether easy mode's tree is the one in front, for the hot keys that work there too.
bool IsEasyModeShown();

}  // namespace vorn::frontend
