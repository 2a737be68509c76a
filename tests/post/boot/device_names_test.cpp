// The drive and connector that a hard-drive boot option is shown with.
#include "post/boot/device_names.h"

#include "post/boot/option_lists.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/storage.h"

namespace vorn::post {
namespace {

using test::StorageController;

constexpr char16_t kName[] = u"AHCI Controller";
constexpr PciNodeData kBoardAhci{.Function = 0, .Device = 0x11};
constexpr StorageController::Identity kQemuAhci{0x8086, 0x2922};

class DeviceNamesTest : public test::FirmwareTest {};

TEST_F(DeviceNamesTest, TheControllerSlotAndChannelGiveTheBoardsLabel) {
  struct Case {
    PciNodeData slot;
    StorageController::Identity identity;
    uint16_t port;
    const char16_t* shown;
  };
  const Case cases[] = {
      {kBoardAhci, kQemuAhci, 2, u"Loader (SATA6G_3: AHCI Controller)"},
      {kBoardAhci, kQemuAhci, 0, u"Loader (SATA6G_1: AHCI Controller)"},
      {kBoardAhci, kQemuAhci, 1, u"Loader (M.2_1: AHCI Controller)"},
      // The chipset's controllers have their ports wired in another order.
      {{.Function = 1, .Device = 0}, {0x1022, 0x43B7}, 2, u"Loader (SATA6G_5: AHCI Controller)"},
      {{.Function = 1, .Device = 0}, {0x1022, 0x43C8}, 6, u"Loader (M.2_2: AHCI Controller)"},
      {{.Function = 1, .Device = 0}, {0x1022, 0x43B5}, 8, u"Loader (AHCI Controller)"},
      {{.Function = 1, .Device = 0}, kQemuAhci, 2, u"Loader (AHCI Controller)"},
      {{.Function = 2, .Device = 0}, {0x1022, 0x7901}, 3, u"Loader (M.2_1: AHCI Controller)"},
      {{.Function = 2, .Device = 0}, kQemuAhci, 3, u"Loader (AHCI Controller)"},
      {{.Function = 0, .Device = 0x12}, kQemuAhci, 2, u"Loader (AHCI Controller)"},
  };
  for (const Case& c : cases) {
    StorageController controller(c.slot, c.identity, kName);
    const auto drive = controller.AddSataDrive(c.port);
    EXPECT_EQ(BootDeviceDisplayName(drive.short_form, u"Loader"), c.shown);
  }
}

TEST_F(DeviceNamesTest, IdeModeDrivesAreCountedByChannelAndDevice) {
  struct Case {
    uint8_t function;
    StorageController::Place place;
    SataPortCode code;
  };
  const Case cases[] = {
      {0, {1, 0}, SataPortCode{1}},        {0, {0, 1}, SataPortCode{2}},
      {5, {1, 1}, SataPortCode{5}},  // The second IDE function holds the later drives.
      {5, {0, 0}, SataPortCode{4}},        {0, {1, 4}, SataPortCode::kNoLabel},
      {0, {9, 0}, SataPortCode::kNoLabel},
  };
  for (const Case& c : cases) {
    StorageController controller({.Function = c.function, .Device = 0x14}, kQemuAhci, kName);
    const AtapiNodeData node{uint8_t(c.place.channel), uint8_t(c.place.device), 0};
    const auto drive = controller.AddDrive(DevicePathKind::kAtapi, AsBytes(node), c.place);
    EXPECT_EQ(GetSataPortCode(drive.disk), c.code) << c.place.channel << "," << c.place.device;
  }
}

TEST_F(DeviceNamesTest, NvmeDrivesHaveOnlyTheControllersName) {
  StorageController controller({.Function = 0, .Device = 0x1D}, {0x1B36, 0x0010}, u"NVMe Drive ");
  const uint8_t namespace_and_eui[12] = {1};
  const auto drive = controller.AddDrive(DevicePathKind::kNvme, namespace_and_eui, {0, 0});
  EXPECT_EQ(GetSataPortCode(drive.disk), SataPortCode::kNoLabel);
  EXPECT_EQ(BootDeviceDisplayName(drive.short_form, u"Linux"), u"Linux (NVMe Drive)");
}

TEST_F(DeviceNamesTest, APartitionWithoutFileSystemIsShownAsMissing) {
  StorageController controller(kBoardAhci, kQemuAhci, kName);
  const auto drive = controller.AddSataDrive(2, /*file_system=*/false);
  EXPECT_EQ(BootDeviceDisplayName(drive.short_form, u"Loader"), u"Loader (Drive not present)");
}

TEST_F(DeviceNamesTest, WhatCannotBeFoundLeavesTheDescription) {
  StorageController controller(kBoardAhci, kQemuAhci, kName);
  const auto drive = controller.AddSataDrive(2);
  const HardDriveNodeData elsewhere{.PartitionNumber = 7};
  EXPECT_EQ(BootDeviceDisplayName(
                uefi::DevicePath().With(DevicePathKind::kHardDrive, AsBytes(elsewhere)), u"Loader"),
            std::nullopt);
  EXPECT_EQ(GetDiskControllerName(drive.disk), kName);
  // A drive without the disk information has no connector to tell.
  EXPECT_EQ(GetSataPortCode(firmware.AttachVolume(test::UsbDevicePath(2)).handle()),
            SataPortCode::kNoLabel);
}

TEST_F(DeviceNamesTest, SetupRenamesOnlyHardDriveOptions) {
  StorageController controller(kBoardAhci, kQemuAhci, kName);
  const auto drive = controller.AddSataDrive(4);
  BootOptions().options = {
      {.number = 1, .description = u"debian", .path = drive.short_form.WithFile(u"\\grub.efi")},
      {.number = 2, .description = u"Disk", .path = drive.path},
  };
  RenameHardDriveBootOptions();
  EXPECT_EQ(BootOptions().options[0].description, u"debian (SATA6G_5: AHCI Controller)");
  EXPECT_EQ(BootOptions().options[1].description, u"Disk");
}

}  // namespace
}  // namespace vorn::post
