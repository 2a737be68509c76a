// The settings profiles on a USB drive: F2 saves the board's profile of the current settings as
// NAME.CMO, choosing a file loads one back, Control+F2 writes every setting as readable text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/menu/layout_record.h"
#include "platform/base/bytes.h"
#include "platform/protocols/user_profile.h"
#include "platform/uefi/abi/types.h"
#include "post/services/ports.h"

namespace vorn::frontend {

// Runs the page modally with the board's ProfileCallback, and then shows what was there. Without
// a USB stick it says so and fails with EFI_LOAD_ERROR.
EFI_STATUS ShowUsbProfilePage(ProfileCallback callback);

// "Prompt [value]" for each shown setting, in page order.
std::vector<std::u16string> BuildSettingsText();
// UCS-2 with its byte-order mark: the time line, then the lines, each ending with CR LF.
Bytes SettingsTextFile(const EFI_TIME& stamp, const std::vector<std::u16string>& lines);

// Lends the page to the board's drivers through the setup services.
std::unique_ptr<post::SetupServicesPort> MakeProfilePageService();

// The ids of the profile page's items, by which its tests find them.
namespace profile_page {

enum Item : ItemId {
  kRoot = 0xAB000,
  kStickArt = 0xAB003,
  kTitle = 0xAB004,
  kAbout = 0xAB005,
  kHeading = 0xAB006,
  kModel = 0xAB007,
  kVersion = 0xAB008,
  kDate = 0xAB009,
  kPathLine = 0xAB00A,
  kDrivePanel = 0xAB00B,
  kDriveColumn = 0xAB00C,
  kFolderPanel = 0xAB00D,
  kFolderColumn = 0xAB00E,
  kDriveList = 0xAB00F,
  kFolderList = 0xAB010,
  kHelpPanel = 0xAB011,
  kHelpTitle = 0xAB012,
  kHelpText = 0xAB013,
  kExitFrame = 0xAB015,
  kExitButton = 0xAB016,
};

}  // namespace profile_page

}  // namespace vorn::frontend
