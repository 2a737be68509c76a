#include "utilities/usb_files.h"

#include <gmock/gmock.h>

#include "tests/firmware/file_system.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::utilities {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::Pointee;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

class UsbFiles : public test::FirmwareTest {
 protected:
  test::MemoryVolume& disk = firmware.AttachVolume(test::SataDevicePath(0));
  test::MemoryVolume& stick = firmware.AttachVolume(test::UsbDevicePath(1));
};

// The sticks are listed by ordinal, each under the number that its paths use.
TEST_F(UsbFiles, NameDisksAndSticksByHandleAndListSticksByOrdinal) {
  disk.capacity = 300 * kMiB;
  stick.capacity = 16 * kMiB + kMiB / 2;
  const FileSystemList list = EnumerateFileSystems();
  EXPECT_THAT(list.names, ElementsAre(u"fs0:\\", u"fs1:\\"));
  EXPECT_THAT(list.sized_names, ElementsAre(u"fs0:\\ [300 MB]", u"fs1:\\ [16 MB]"));
  EXPECT_THAT(list.usb_index, ElementsAre(1u));
  EXPECT_THAT(list.usb_names, ElementsAre(u"fs1:\\"));
  EXPECT_THAT(list.usb_sized_names, ElementsAre(u"fs1:\\ [USB 16 MB]"));

  // A file chosen on the stick goes to the stick's handle index.
  auto file =
      OpenFsFile(list, list.names[list.usb_index[0]] + u"SHOT.BMP", uefi::FileMode::kCreate);
  ASSERT_OK(file);
  ASSERT_OK(WriteWholeFile(*file, BytesOf("picture")));
  EXPECT_THAT(stick.Find(u"SHOT.BMP"), Pointee(BytesOf("picture")));
  EXPECT_EQ(disk.Find(u"SHOT.BMP"), nullptr);
}

TEST_F(UsbFiles, GiveEveryStickItsTextWhenAVolumeDoesNotOpen) {
  test::MemoryVolume& second = firmware.AttachVolume(test::UsbDevicePath(2));
  stick.on_access = [] { return EFI_DEVICE_ERROR; };
  second.label = u"FIFTEEN_LETTERS";  // One more than the size buffer takes.
  const FileSystemList list = EnumerateFileSystems();
  EXPECT_THAT(list.usb_index, ElementsAre(1u, 2u));
  EXPECT_THAT(list.usb_sized_names, ElementsAre(u"fs1:\\", u"fs2:\\"));
  EXPECT_THAT(list.sized_names, ElementsAre(u"fs0:\\ [64 MB]", u"fs1:\\", u"fs2:\\"));
}

TEST_F(UsbFiles, TakeACdRomOnUsbForNoStick) {
  const uefi::DevicePath cd =
      test::UsbDevicePath(3).With(DevicePathKind::kCdRom, Bytes(sizeof(uint32_t) + 16));
  firmware.AttachVolume(cd);
  EXPECT_THAT(EnumerateFileSystems().usb_index, ElementsAre(1u));
}

TEST_F(UsbFiles, ShareOneListAndReportNoVolume) {
  ASSERT_OK(InitFileSystemList());
  EXPECT_EQ(SharedFileSystemList().Count(), 2u);
  FreeFileSystemList();
  EXPECT_EQ(SharedFileSystemList().Count(), 0u);
}

TEST(ParseFsIndex, ReadsTheVolumeNumber) {
  const std::pair<std::u16string_view, uint64_t> cases[] = {
      {u"fs12:\\a.cap", 12},
      {u"fs:\\a.cap", 0},
      {u"fs 7:", 7},
      {u"ffss3x:\\", 3},
      {u"fs99999999999999999999999:\\", ~uint64_t{0}},
      {u"nothing", 0},
  };
  for (const auto& [path, index] : cases) EXPECT_EQ(ParseFsIndex(path), index) << Narrow(path);
}

TEST_F(UsbFiles, OpenNothingBeyondTheList) {
  const FileSystemList list = EnumerateFileSystems();
  EXPECT_EQ(OpenFsFile(list, u"fs2:\\a", uefi::FileMode::kRead).status(), EFI_NOT_FOUND);
  EXPECT_EQ(OpenFsFile({}, u"fs0:\\a", uefi::FileMode::kRead).status(), EFI_NOT_FOUND);
}

TEST_F(UsbFiles, ReadWholeFilesAndFailWhenTheStickGoes) {
  stick.Put(u"BIOS\\Q9.CAP", BytesOf("image"));
  const FileSystemList list = EnumerateFileSystems();
  auto file = OpenFsFile(list, u"fs1:\\BIOS\\Q9.CAP", uefi::FileMode::kRead);
  ASSERT_OK(file);
  auto contents = ReadWholeFile(*file);
  ASSERT_OK(contents);
  EXPECT_EQ(ToBytes(*contents), BytesOf("image"));
  stick.Unplug();
  EXPECT_NE(ReadWholeFile(*file).status(), EFI_SUCCESS);
}

TEST_F(UsbFiles, WriteWithoutCuttingWhatLiesBeyond) {
  stick.Put(u"A.TXT", BytesOf("0123456789"));
  const FileSystemList list = EnumerateFileSystems();
  auto file = OpenFsFile(list, u"fs1:\\A.TXT", uefi::FileMode::kCreate);
  ASSERT_OK(file);
  const auto written = WriteWholeFile(*file, BytesOf("abc"));
  ASSERT_OK(written);
  EXPECT_EQ(*written, 3u);
  EXPECT_THAT(stick.Find(u"A.TXT"), Pointee(BytesOf("abc3456789")));
}

TEST_F(UsbFiles, ListFoldersAndFilesThatHoldEitherPattern) {
  for (const char16_t* name :
       {u"IMG\\A.CAP", u"IMG\\a.cap.bak", u"IMG\\b.Cap", u"IMG\\c.txt", u"IMG\\SUB\\x.bin"})
    stick.Put(name, BytesOf("12345"));
  const FileSystemList list = EnumerateFileSystems();
  const auto listing = ListDirectory(list, u"fs1:\\IMG\\", u".cap", u".CAP");
  ASSERT_OK(listing);
  std::vector<std::u16string> names;
  for (const DirectoryEntry& entry : *listing) names.push_back(entry.name);
  EXPECT_THAT(names, testing::UnorderedElementsAre(u"..", u"A.CAP", u"a.cap.bak", u"SUB"));
  for (const DirectoryEntry& entry : *listing)
    EXPECT_EQ(entry.size, entry.is_directory ? 0u : 5u) << Narrow(entry.name);
  EXPECT_THAT(*listing, testing::Contains(Field(&DirectoryEntry::is_directory, true)));
  EXPECT_NE(ListDirectory(list, u"fs1:\\NONE\\", u".cap", u".CAP").status(), EFI_SUCCESS);
}

}  // namespace
}  // namespace vorn::utilities
