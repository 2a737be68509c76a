// The RAID wizard: the second section of the wizard pop-up. It lists the disks that the board's
// RAID driver offers, asks for the kind of port, a storage function and a RAID level, warns twice,
// and has the driver create the volume; setup then ends with a reset.
#pragma once

#include <span>

#include "frontend/screens/wizard_layout.h"

namespace vorn::frontend::wizard {

inline constexpr ItemId kRaidSection = 0xD008 + kItemOffset;

std::span<const LayoutRecord> RaidSectionLayout();
// Gives the section's buttons their handlers.
void BindRaidSection(MenuNode& section);
// Port selection when the RAID driver is there, else the page that enables RAID mode. Gives the
// control that has the focus.
MenuNode* ShowFirstRaidPage();

}  // namespace vorn::frontend::wizard

// The ids of the RAID wizard's pages' items, by which its tests find them.
namespace vorn::frontend::raid_wizard {

enum Item : ItemId {
  kEnablePage = 0xD84F,
  kEnableHeading,
  kEnableQuestion,
  kEnableNoteHeading,
  kEnableNotice,
  kEnableYes = 0xD85B,
  kEnableCancel,
  kStoragePage,
  kStorageText,
  kDiskList,
  kVolumeInfo = 0xD86D,
  kStorageBack,
  kStorageNext,
  kStorageCancel,
  kPortPage,
  kPortQuestion,
  kPortNotice,
  kPcieMode = 0xD87C,
  kSataMode,
  kPortNext = 0xD880,
  kPortCancel,
  kFunctionPage,
  kFunctionQuestion,
  kEasyBackup = 0xD88F,
  kSuperSpeed,
  kFunctionBack = 0xD892,
  kFunctionNext,
  kFunctionCancel,
  kEasyBackupPage,
  kEasyBackupQuestion,
  kRaid1 = 0xD8A3,
  kRaid10,
  kEasyBackupBack = 0xD8A6,
  kEasyBackupNext,
  kEasyBackupCancel,
  kSuperSpeedPage,
  kSuperSpeedQuestion,
  kRaid0 = 0xD8B7,
  kRaid5,
  kSuperSpeedBack = 0xD8BA,
  kSuperSpeedNext,
  kSuperSpeedCancel,
  kRaidRail = 0xD8C0,
  kFirstRaidStep,  // The five step labels follow it.
  kDiskRow = 0xD8D0,
};

// The pop-ups over the wizard: the two warnings, the result, and the list of volumes.
enum PopupItem : ItemId {
  kPopupShade = 1,
  kPopupCard,
  kPopupTitle,
  kPopupText,
  kPopupListHeading,
  kPopupList,
  kPopupYes,
  kPopupCancel,
  kVolumeButtons,
  kVolumeNote,
};

}  // namespace vorn::frontend::raid_wizard
