#include "graphics/typeface.h"
#include "platform/uefi/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/sized_answer.h"
#include "toolkit/images/file_stream.h"
#include "tools/volume/volume_writer.h"

namespace vorn::toolkit {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kAlphabet = "abcdefghijklmnop";
constexpr std::string_view kNotOpened = "(not opened)";

class FileLayer : public test::FirmwareTest {
 protected:
  // The counter gives each volume a USB path of its own, and empty contents leave it without
  // art\a.txt. Tests keep using the returned reference after adding further volumes.
  test::MemoryVolume& AddVolume(std::u16string label, std::string_view contents) {
    test::MemoryVolume& volume = firmware.AttachVolume(test::UsbDevicePath(volumes_++));
    volume.label = std::move(label);
    if (!contents.empty()) volume.Put(u"art\\a.txt", AsBytes(contents));
    return volume;
  }

  static std::string Streamed(std::string_view name) {
    const auto stream = FileStreamOpenRead(name);
    return stream ? AsciiFromBytes(*(*stream)->ReadAll()) : std::string(kNotOpened);
  }

  static std::string Contents(std::string_view path) {
    const auto file = FileObjectOpen(path);
    if (!file) return std::string(kNotOpened);
    // Filled with question marks, so that bytes which Read leaves untouched show up in the
    // comparison.
    std::string text((*file)->size(), '?');
    EXPECT_OK((*file)->Read(AsWritableBytes(text)));
    return text;
  }

 private:
  uint8_t volumes_ = 0;
};

TEST_F(FileLayer, UrlsAreTriedOnTheDriversOwnVolumeFirst) {
  // These empty volumes take the numbers 0 to 10, which makes the two with the file fs11 and fs12.
  for (int i = 0; i < 11; ++i) AddVolume(u"", "");
  const auto& eleventh = AddVolume(u"", "eleven");
  const auto& twelfth = AddVolume(u"", "twelve");
  EXPECT_EQ(Streamed("FILE://art\\a.txt"), "eleven");
  EXPECT_EQ(Streamed("file://Fs12:\\art\\a.txt"), "twelve");
  EXPECT_EQ(Streamed("file://b.txt"), kNotOpened);
  EXPECT_EQ(Streamed("art\\a.txt"), kNotOpened);
  EXPECT_EQ(Streamed("file://a:1000:10"), kNotOpened);

  // The running image now comes from the last volume, which is therefore tried before the
  // lower-numbered one that also has the file.
  uefi::UseImageHandle(firmware.images().AddImage(twelfth.handle(), uefi::DevicePath()));
  EXPECT_EQ(Streamed("file://art\\a.txt"), "twelve");
  EXPECT_EQ(eleventh.open_files() + twelfth.open_files(), 0U);
}

TEST_F(FileLayer, ALabelNamesAVolumeButCannotCaptureANumber) {
  AddVolume(u"MY DISK", "first");
  AddVolume(u"fs0 trap", "second");
  // The number wins over the label that starts with fs0. A label matches by its beginning, with an
  // underscore for a space, and case counts: MY_D finds MY DISK, my_d does not.
  EXPECT_EQ(Contents("fs0:\\art\\a.txt"), "first");
  EXPECT_EQ(Contents("MY_D:\\art\\a.txt"), "first");
  EXPECT_EQ(Contents("fs0_:\\art\\a.txt"), "second");
  for (const auto path : {"", "fs0", ":\\art\\a.txt", "my_d:\\art\\a.txt", "fs2:", "x0:"}) {
    EXPECT_EQ(Contents(path), kNotOpened) << path;
  }
}

TEST_F(FileLayer, StreamsSeekAndRefuseToPassTheEnd) {
  const ByteSpan font = graphics::EmbeddedFontData();
  AddVolume(u"", "").Put(u"font", font);
  EXPECT_FALSE(FileStreamOpenRead("droidsans.ttf"));
  for (const auto name : {"DroidSans.ttf", "file://font"}) {
    const auto stream = *FileStreamOpen(name, uefi::FileMode::kRead);
    ASSERT_EQ(stream->Length(), font.size());
    Bytes four(4);
    EXPECT_OK(stream->Seek(10, SeekOrigin::kStart));
    EXPECT_EQ(stream->Skip(2), 2U);
    EXPECT_EQ(stream->Read(four), 4U);
    EXPECT_EQ(four, ToBytes(font.subspan(12, 4)));

    // Skip and Read do all or nothing. With three bytes left, a read of four returns 0 and does
    // not move, so the read of three after it still succeeds.
    EXPECT_EQ(stream->Skip(SIZE_MAX), 0U);
    EXPECT_EQ(stream->Seek(1, SeekOrigin::kEnd), EFI_UNSUPPORTED);
    EXPECT_OK(stream->Seek(font.size() - 3, SeekOrigin::kStart));
    EXPECT_EQ(stream->Read(four), 0U);
    EXPECT_EQ(stream->Read(std::span(four).first(3)), 3U);
    EXPECT_TRUE(stream->StartsWith(font.first(8)));
  }
}

TEST_F(FileLayer, FirmwareFilesAreFoundByGuidOrName) {
  const auto file = [](const EFI_GUID& guid, std::u16string_view name, std::string_view text) {
    return tools::MakeFile(
        guid, EFI_FV_FILETYPE_FREEFORM,
        tools::JoinSections({tools::MakeSection(EFI_SECTION_USER_INTERFACE, AsBytes(name)),
                             tools::MakeSection(EFI_SECTION_RAW, AsBytes(text))}));
  };
  constexpr EFI_GUID kRawFile = "33333333-0000-0000-0000-000000000000"_guid;
  const EFI_HANDLE volume = firmware.AddFirmwareVolume(
      tools::MakeVolume({file("11111111-AAAA-0000-0000-000000000000"_guid, u"Logo", "one"),
                         file("11111111-BBBB-0000-0000-000000000000"_guid, u"Splash", "two"),
                         tools::MakeFile(kRawFile, EFI_FV_FILETYPE_RAW, AsBytes("raw"sv))}));
  // Both GUIDs share their first eight digits, so the ninth and tenth, bb, decide. The 19 is
  // EFI_SECTION_RAW in hexadecimal.
  EXPECT_EQ(Contents("fv0:11111111bb:19"), "two");
  EXPECT_EQ(Contents("FV0:logo:19"), "one");
  EXPECT_EQ(Contents("fv0:33333333-0000-0000-0000-000000000000"), "raw");
  EXPECT_EQ(Contents("fv0:Log:19"), kNotOpened);
  EXPECT_EQ(Contents("fv0:Logo:10"), kNotOpened);

  // Blocks 0 and 1 have two bytes each, blocks 2 and 3 have four, and the error for block 4 ends
  // the list. That makes 2 * 2 + 2 * 4 = 12 bytes, the length read when the path names no file.
  EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL blocks{
      .GetPhysicalAddress =
          [](auto*, uint64_t* address) {
            *address = reinterpret_cast<uintptr_t>(kAlphabet.data());
            return EFI_SUCCESS;
          },
      .GetBlockSize =
          [](auto*, EFI_LBA block, size_t* size, size_t* count) {
            *size = block == 0 ? 2 : 4;
            *count = 2;
            return block < 4 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
          }};
  firmware.Install(blocks, volume);
  EXPECT_EQ(Contents("fv0:"), kAlphabet.substr(0, 12));
}

TEST_F(FileLayer, ReadsMemoryDisksAndLoadFileDevices) {
  EXPECT_EQ(Contents(Narrow(WideSPrint(u"a:%p:a", static_cast<const void*>(kAlphabet.data())))),
            "abcdefghij");

  test::MemoryVolume& drive = AddVolume(u"", "");
  // Four blocks of four bytes cover the 16 letters. Offsets and sizes in the paths are
  // hexadecimal: c is 12 and leaves mnop, while a size of 5 from there would end at 17 and is
  // refused.
  drive.media = {.MediaId = 7, .BlockSize = 4, .LastBlock = 3};
  EFI_DISK_IO_PROTOCOL disk{
      .ReadDisk = [](auto*, uint32_t media, uint64_t offset, size_t size, void* into) {
        kAlphabet.copy(static_cast<char*>(into), size, offset);
        return media == 7 ? EFI_SUCCESS : EFI_MEDIA_CHANGED;
      }};
  firmware.Install(disk, drive.handle());
  EXPECT_EQ(Contents("b0:c"), "mnop");
  EXPECT_EQ(Contents("blk0:0x2:3"), "cde");
  EXPECT_EQ(Contents("b0:c:5"), kNotOpened);

  EFI_LOAD_FILE_PROTOCOL loader{[](auto*, const auto*, BOOLEAN, size_t* size, void* into) {
    return test::AnswerSized(AsBytes(kAlphabet), size, into);
  }};
  firmware.Install(loader, drive.handle());
  EXPECT_EQ(Contents("l0:"), kAlphabet);
  // A file from a load file device cannot seek, not even to its start.
  EXPECT_EQ((*FileObjectOpen("l0:"))->Seek(0, SeekOrigin::kStart), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace vorn::toolkit
