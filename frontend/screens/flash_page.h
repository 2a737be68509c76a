// The flash utility: a full-screen page that walks the folders of a volume, shows what an image
// file holds, and after two questions writes it to the board's flash.
#pragma once

#include "frontend/menu/layout_record.h"
#include "platform/uefi/abi/types.h"

namespace vorn::frontend {

// Shows the page over whatever setup shows and returns; the main loop then drives it. Leaving it
// brings back what was there.
void RunFlashUtility();

// A start asked for through EnterQvUpdate opens the utility at once; the request is used up.
bool FlashUtilityRequested();
// Asks for the utility at the next start, or withdraws the request.
EFI_STATUS RequestFlashUtility(bool at_next_start);

// The ids of the flash utility's page's items, by which its tests find them.
namespace flash_page {

enum Item : ItemId {
  kRoot = 0xAB000,
  kStickArt = 0xAB002,
  kTitle = 0xAB004,
  kHeading = 0xAB006,
  kRunningModel = 0xAB007,
  kRunningVersion = 0xAB008,
  kRunningDate = 0xAB009,
  kPathLine = 0xAB00A,
  kDriveColumn = 0xAB00B,
  kFolderColumn = 0xAB00C,
  kInternetFrame = 0xAB00D,
  kInternetButton = 0xAB00E,
  kStoragePanel = 0xAB010,
  kStorageTitle = 0xAB012,
  kDriveFrame = 0xAB013,
  kFolderFrame = 0xAB014,
  kDriveList = 0xAB015,
  kFolderList = 0xAB016,
  kFilePanel = 0xAB017,
  kFileTitle = 0xAB019,
  kImageModel = 0xAB01A,
  kImageVersion = 0xAB01B,
  kImageDate = 0xAB01C,
  kHelpPanel = 0xAB01D,
  kHelpTitle = 0xAB01F,
  kHelpText = 0xAB020,
  kStatus = 0xAB021,
  kProgress = 0xAB022,
  kExitFrame = 0xAB023,
  kExitButton = 0xAB024,
};

}  // namespace flash_page

}  // namespace vorn::frontend
