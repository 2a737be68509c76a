// The RAID wizard on the board: from the tools' request through the pages to a volume that the
// board's RAID driver creates, and the volumes that it already has.
#include "frontend/screens/raid_wizard.h"

#include <gmock/gmock.h>

#include "board/raid/raid.h"
#include "frontend/menu/menu_tree.h"
#include "frontend/screens/tuning_wizard.h"
#include "platform/base/text.h"
#include "platform/protocols/raid_config.h"
#include "tests/firmware/screenshot.h"
#include "tests/frontend/screens/setup_on_board.h"
#include "toolkit/core/desktop.h"

namespace vorn::test {
namespace {

using frontend::MenuNode;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The nodes that a user touches.
constexpr frontend::ItemId kWizardRoot = frontend::tuning_wizard::kRoot;
constexpr frontend::ItemId kEnableYes = frontend::raid_wizard::kEnableYes;
constexpr frontend::ItemId kStorageText = frontend::raid_wizard::kStorageText;
constexpr frontend::ItemId kDiskList = frontend::raid_wizard::kDiskList;
constexpr frontend::ItemId kVolumeInfo = frontend::raid_wizard::kVolumeInfo;
constexpr frontend::ItemId kStorageNext = frontend::raid_wizard::kStorageNext;
constexpr frontend::ItemId kSataMode = frontend::raid_wizard::kSataMode;
constexpr frontend::ItemId kPcieMode = frontend::raid_wizard::kPcieMode;
constexpr frontend::ItemId kPortNext = frontend::raid_wizard::kPortNext;
constexpr frontend::ItemId kEasyBackup = frontend::raid_wizard::kEasyBackup;
constexpr frontend::ItemId kSuperSpeed = frontend::raid_wizard::kSuperSpeed;
constexpr frontend::ItemId kFunctionNext = frontend::raid_wizard::kFunctionNext;
constexpr frontend::ItemId kRaid1 = frontend::raid_wizard::kRaid1;
constexpr frontend::ItemId kRaid10 = frontend::raid_wizard::kRaid10;
constexpr frontend::ItemId kEasyBackupNext = frontend::raid_wizard::kEasyBackupNext;
constexpr frontend::ItemId kRaid5 = frontend::raid_wizard::kRaid5;
constexpr frontend::ItemId kSuperSpeedBack = frontend::raid_wizard::kSuperSpeedBack;
// In the pop-ups over the wizard.
constexpr frontend::ItemId kPopupText = frontend::raid_wizard::kPopupText;
constexpr frontend::ItemId kPopupList = frontend::raid_wizard::kPopupList;
constexpr frontend::ItemId kPopupYes = frontend::raid_wizard::kPopupYes;

struct [[gnu::packed]] Volume {
  uint8_t level;  // 2: RAID 1.
  uint8_t members;
  bool operator==(const Volume&) const = default;
};
using Volumes = std::array<Volume, kRaidVolumeSlots>;
constexpr uint8_t kMirrorLevel = 2;
constexpr uint8_t kSataDisks = 0b011;

class RaidWizard : public SetupOnBoard {
 protected:
  static bool WizardShown() { return ShownTree() && ShownTree()->id() == kWizardRoot; }

  // The board's tools ask for the wizard's RAID pages, which open at the next start.
  void StartWithRaidRequested(bool raid_mode_on) {
    // As the board's tools leave it.
    firmware.variables().Put(kWizardRaidFlagVariable, Bytes{kOpenRaidWizardFlag},
                             uefi::kPersistentBootTime);
    if (raid_mode_on) firmware.variables().Put(board::kRaidModeVariable, Bytes{1});
    BootBoard();
    ASSERT_TRUE(firmware.processor().RunUntil(WizardShown));
    Settle();
  }

  bool Enabled(frontend::ItemId id) {
    MenuNode* node = ShownNode(id);
    return node && node->widget() && node->widget()->GetState() != toolkit::ControlState::kGreyed;
  }

  std::vector<std::string> RowsOf(frontend::ItemId list) {
    std::vector<std::string> rows;
    if (MenuNode* node = ShownNode(list))
      for (const auto& row : node->children()) {
        const toolkit::Value value = row->item().GetDescriptorValue();
        if (const auto* text = std::get_if<std::u16string>(&value)) rows.push_back(Narrow(*text));
      }
    return rows;
  }

  Volumes StoredVolumes() {
    const Bytes stored = firmware.variables().Get(board::kRaidVolumesVariable);
    Volumes volumes{};
    if (stored.size() == sizeof(volumes)) std::memcpy(&volumes, stored.data(), sizeof(volumes));
    return volumes;
  }
};

TEST_F(RaidWizard, InSataModeRaid1TakesExactlyTheTwoSataDisksShownAndResets) {
  StartWithRaidRequested(true);
  Click(kSataMode);
  Click(kPortNext);
  EXPECT_THAT(RowsOf(kDiskList), ElementsAre("Port 0: Kestrel SSD 500GB\n500GB, SATA",
                                             "Port 1: Kestrel SSD 500GB\n500GB, SATA"));
  EXPECT_THAT(TextOf(kStorageText), HasSubstr("Available storage disk drives:"));
  EXPECT_TRUE(Enabled(kStorageNext));
  EXPECT_FALSE(ShownNode(kVolumeInfo)->view()->IsVisible());
  SaveScreenshot(firmware.display(), "raid_wizard_disks");

  Click(kStorageNext);
  Click(kSuperSpeed);
  Click(kFunctionNext);
  EXPECT_FALSE(Enabled(kRaid5));  // Three disks are needed; two are usable.
  Click(kSuperSpeedBack);
  Click(kEasyBackup);
  Click(kFunctionNext);
  EXPECT_FALSE(Enabled(kRaid10));
  EXPECT_TRUE(Enabled(kRaid1));
  Click(kRaid1);
  Click(kEasyBackupNext);

  // Two warnings, each listing the two disks that creation then takes.
  for (int warning = 0; warning < 2; ++warning) {
    ASSERT_FALSE(WizardShown());
    EXPECT_EQ(RowsOf(kPopupList).size(), 2U) << warning;
    Click(kPopupYes);
  }
  EXPECT_THAT(TextOf(kPopupText), HasSubstr("Congratulations!"));
  EXPECT_THAT(TextOf(kPopupText), HasSubstr("RAID1(Mirror)"));
  EXPECT_EQ(RowsOf(kPopupList).size(), 2U);
  SaveScreenshot(firmware.display(), "raid_wizard_created");
  Click(kPopupYes);
  Press(kEnterKey);  // "This setup is completed"
  ASSERT_TRUE(
      firmware.processor().RunUntil([] { return !toolkit::CDesktop::GetInstance().IsOpen(); }));

  const Volumes volumes = StoredVolumes();
  EXPECT_EQ(volumes[0].level, kMirrorLevel);
  EXPECT_EQ(volumes[0].members, kSataDisks);

  // After the reset the wizard lists the new volume with its two disks.
  firmware.PowerCycle();
  StartWithRaidRequested(true);
  Click(kSataMode);
  Click(kPortNext);
  ASSERT_TRUE(ShownNode(kVolumeInfo)->view()->IsVisible());
  Click(kVolumeInfo);
  EXPECT_THAT(TextOf(kPopupText), HasSubstr("Volume: Volume0\nRAID Level: RAID1(Mirror)"));
  EXPECT_EQ(RowsOf(kPopupList).size(), 2U);
}

// Next on a level page with no level chosen there takes that page's first level, not the other
// page's RAID 0 over every disk.
TEST_F(RaidWizard, EasyBackupWithNothingChosenMirrorsTheDisks) {
  StartWithRaidRequested(true);
  Click(kSataMode);
  Click(kPortNext);
  Click(kStorageNext);
  Click(kFunctionNext);  // Easy Backup is the function until another is chosen.
  Click(kEasyBackupNext);
  for (int warning = 0; warning < 2; ++warning) Click(kPopupYes);
  EXPECT_THAT(TextOf(kPopupText), HasSubstr("RAID1(Mirror)"));
  Click(kPopupYes);
  Press(kEnterKey);
  ASSERT_TRUE(
      firmware.processor().RunUntil([] { return !toolkit::CDesktop::GetInstance().IsOpen(); }));
  EXPECT_EQ(StoredVolumes()[0].level, kMirrorLevel);
  EXPECT_EQ(StoredVolumes()[0].members, kSataDisks);
}

// With every slot of the driver taken, nothing is created: the wizard says so and stays.
TEST_F(RaidWizard, AVolumeThatTheDriverDoesNotMakeLeavesTheWizardOpen) {
  Volumes taken{};
  taken.fill({kMirrorLevel, 0});
  firmware.variables().Put(board::kRaidVolumesVariable, AsBytes(taken));
  StartWithRaidRequested(true);
  Click(kSataMode);
  Click(kPortNext);
  Click(kStorageNext);
  Click(kFunctionNext);
  Click(kRaid1);
  Click(kEasyBackupNext);
  for (int warning = 0; warning < 2; ++warning) Click(kPopupYes);
  EXPECT_THAT(ShownTexts(), Contains(HasSubstr("made no volume")));
  EXPECT_THAT(ShownTexts(), Not(Contains(HasSubstr("Congratulations!"))));
  Press(kEnterKey);
  EXPECT_TRUE(WizardShown());
  EXPECT_TRUE(toolkit::CDesktop::GetInstance().IsOpen());
  EXPECT_EQ(StoredVolumes(), taken);
}

TEST_F(RaidWizard, InPcieModeOneDiskIsTooFewAndAnExistingVolumeIsListed) {
  firmware.variables().Put(board::kRaidVolumesVariable,
                           AsBytes(Volumes{{{kMirrorLevel, kSataDisks}}}));
  StartWithRaidRequested(true);
  Click(kPcieMode);
  Click(kPortNext);
  EXPECT_THAT(RowsOf(kDiskList), ElementsAre("Port 2: Falcon NVMe 1TB\n1000GB, PCIe"));
  EXPECT_FALSE(Enabled(kStorageNext));

  Click(kVolumeInfo);
  EXPECT_THAT(TextOf(kPopupText), HasSubstr("Volume: Volume0\nRAID Level: RAID1(Mirror)"));
  EXPECT_THAT(TextOf(kPopupText), HasSubstr("Status: Normal"));
  // The volume's members are listed whatever the chosen mode.
  EXPECT_EQ(RowsOf(kPopupList).size(), 2U);
  SaveScreenshot(firmware.display(), "raid_wizard_volumes");
  Click(kPopupYes);
  EXPECT_TRUE(WizardShown());
}

TEST_F(RaidWizard, WithoutTheRaidDriverYesEnablesRaidModeForTheNextStart) {
  StartWithRaidRequested(false);
  Click(kEnableYes);
  Press(ScanKey(SCAN_LEFT));  // From No to Yes.
  Press(kEnterKey);
  ASSERT_TRUE(
      firmware.processor().RunUntil([] { return !toolkit::CDesktop::GetInstance().IsOpen(); }));
  EXPECT_EQ(firmware.variables().Get(kWizardRaidFlagVariable), Bytes{kRaidEnabledFlag});
}

}  // namespace
}  // namespace vorn::test
