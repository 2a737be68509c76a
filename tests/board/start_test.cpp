#include <gmock/gmock.h>

#include "board/boot_manager/disk_options.h"
#include "board/common/board.h"
#include "platform/protocols/board_variables.h"
#include "platform/protocols/vendor_key_code.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/storage.h"

namespace vorn::board {

EFI_STATUS StartVariableOverlay(EFI_HANDLE image);
EFI_STATUS StartConsoleControl(EFI_HANDLE image);
EFI_STATUS StartKeyCodes(EFI_HANDLE image);

namespace {

using testing::ElementsAre;

class Board : public test::FirmwareTest {
 protected:
  test::MemoryVolume& AttachBootable(const uefi::DevicePath& path) {
    test::MemoryVolume& volume = firmware.AttachVolume(path);
    volume.Put(u"efi\\boot\\bootx64.efi", Bytes{0});
    return volume;
  }

  Bytes Order() { return firmware.variables().Get({u"BootOrder"}); }
};

TEST_F(Board, BootOptionsFollowTheDisksAndKeepTheUsersOrder) {
  test::MemoryVolume& stick = AttachBootable(test::UsbDevicePath(1));
  AttachBootable(test::SataDevicePath(0)).label = u"SYSTEM";
  firmware.AttachVolume(test::SataDevicePath(1));
  UpdateDiskOptions();
  EXPECT_THAT(Order(), ElementsAre(1, 0, 2, 0));
  EXPECT_THAT(Narrow(Ucs2FromBytes(ByteSpan(firmware.variables().Get({u"Boot0001"})).subspan(6))),
              "UEFI: SYSTEM");

  firmware.variables().Put({u"BootOrder"}, Bytes{9, 0, 2, 0, 1, 0});
  firmware.variables().write_log.clear();
  UpdateDiskOptions();
  EXPECT_THAT(firmware.variables().write_log, ElementsAre());

  stick.Unplug();
  UpdateDiskOptions();
  EXPECT_THAT(Order(), ElementsAre(9, 0, 1, 0));
  EXPECT_FALSE(uefi::VariableExists({u"Boot0002"}));
}

// "UEFI: QEMU DVD-ROM, EFIBOOT": after the drive's model and the medium's label, named afresh
// when the label changes.
TEST_F(Board, AnOptionIsNamedAfterTheDrivesModelAndTheMediumsLabel) {
  test::StorageController storage({1, 0x11}, {0x8086, 0x2922}, u"SATA Controller");
  const test::StorageController::Drive drive = storage.AddSataDrive(0);
  storage.SetModel(drive.disk, "QEMU DVD-ROM");
  drive.volume->Put(u"efi\\boot\\bootx64.efi", Bytes{0});
  drive.volume->label =
      u"EFI\x01"
      u"BOOT";
  const auto description = [this] {
    return Narrow(Ucs2FromBytes(ByteSpan(firmware.variables().Get({u"Boot0001"})).subspan(6)));
  };
  UpdateDiskOptions();
  EXPECT_EQ(description(), "UEFI: QEMU DVD-ROM, EFIBOOT");
  drive.volume->label = u"";
  UpdateDiskOptions();
  EXPECT_EQ(description(), "UEFI: QEMU DVD-ROM");
}

TEST_F(Board, TheOverlayAnswersForProtectedVariablesUntilTheSystemStarts) {
  firmware.variables().Put(kPlatformLangCodesVariable, AsBytes("en;fr"));
  firmware.variables().on_write = [](const uefi::VariableName& name) {
    return name.vendor == EFI_GLOBAL_VARIABLE ? EFI_WRITE_PROTECTED : EFI_SUCCESS;
  };
  const auto codes = [] {
    return Split(AsciiFromBytes(uefi::GetVariableAlloc(kPlatformLangCodesVariable)->data), ';');
  };

  ASSERT_OK(StartVariableOverlay(nullptr));
  EXPECT_EQ(codes().size(), 9);
  EXPECT_OK(uefi::SetVariable({u"BootOptionSupport"}, uefi::kVolatileRunTime, AsBytes(1)));
  uefi::SignalEventGroup(EFI_EVENT_GROUP_EXIT_BOOT_SERVICES);
  EXPECT_EQ(codes().size(), 2);
}

TEST_F(Board, LockedInputOpensOnlyWithTheSamePassword) {
  firmware.Remove<EFI_CONSOLE_CONTROL_PROTOCOL>();
  ASSERT_OK(StartConsoleControl(nullptr));
  auto* control = uefi::Locate<EFI_CONSOLE_CONTROL_PROTOCOL>();
  auto* input = uefi::SystemTable().ConIn;
  EFI_INPUT_KEY key{};
  firmware.keyboard().Type(u"a");

  ASSERT_OK(control->LockStdIn(control, u"secret"));
  EXPECT_EQ(control->LockStdIn(control, u"guess"), EFI_ACCESS_DENIED);
  EXPECT_EQ(input->ReadKeyStroke(input, &key), EFI_ACCESS_DENIED);
  ASSERT_OK(control->LockStdIn(control, u"secret"));
  EXPECT_OK(input->ReadKeyStroke(input, &key));
}

TEST_F(Board, VendorKeysComeWithTheirShiftState) {
  firmware.Remove<VendorKeyCodeProtocol>();
  ASSERT_OK(StartKeyCodes(nullptr));
  auto* keys = uefi::ProtocolOn<VendorKeyCodeProtocol>(uefi::SystemTable().ConsoleInHandle);
  ASSERT_TRUE(keys);
  firmware.keyboard().PressAtOnce(test::CharacterKey(u'A', EFI_LEFT_SHIFT_PRESSED));
  firmware.keyboard().PressAtOnce(test::ScanKey(SCAN_F2));

  KeyRecord key;
  ASSERT_OK(keys->ReadKey(keys, &key));
  EXPECT_EQ(key.character, u'A');
  EXPECT_EQ(key.shift_state, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
  ASSERT_OK(keys->ReadKey(keys, &key));
  EXPECT_EQ(key.scan_code, SCAN_F2);
  EXPECT_EQ(keys->ReadKey(keys, &key), EFI_NOT_READY);
}

}  // namespace
}  // namespace vorn::board
