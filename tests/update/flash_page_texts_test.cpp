// What the flash page and the screenshot writer make of folders, images and the screen.
#include <cstring>

#include <gmock/gmock.h>

#include "platform/base/byte_reader.h"
#include "update/pages/flash_folder.h"
#include "update/pages/screenshot_file.h"

namespace vorn::update {
namespace {

TEST(FlashFolder, WalksDownAndUpAndStopsAtTheRoot) {
  FlashFolder folder(2);
  EXPECT_EQ(folder.path(), u"fs2:\\");
  ASSERT_TRUE(folder.Enter(u"BIOS"));
  ASSERT_TRUE(folder.Enter(u"Q9"));
  EXPECT_EQ(folder.path(), u"fs2:\\BIOS\\Q9\\");
  EXPECT_EQ(folder.FilePath(u"A.CAP"), u"fs2:\\BIOS\\Q9\\A.CAP");
  folder.Leave();
  EXPECT_EQ(folder.path(), u"fs2:\\BIOS\\");
  folder.Leave();
  folder.Leave();
  EXPECT_EQ(folder.path(), u"fs2:\\");
}

TEST(FlashFolder, RefusesWhatDoesNotFit) {
  FlashFolder folder;
  const size_t room = kMaxFlashPathLength - folder.path().size();
  // With its backslash, a name of room - 1 characters fills the path exactly.
  EXPECT_FALSE(folder.Enter(std::u16string(room, u'a')));
  EXPECT_EQ(folder.path(), u"fs0:\\");
  ASSERT_TRUE(folder.Enter(std::u16string(room - 1, u'a')));
  EXPECT_EQ(folder.path().size(), kMaxFlashPathLength);
  EXPECT_FALSE(folder.FilePath(u"x"));
  EXPECT_FALSE(folder.Enter(u""));
}

TEST(FolderEntryText, ShowsFoldersAndFilesInColumns) {
  const EFI_TIME time{.Year = 2026, .Month = 3, .Day = 9, .Hour = 7, .Minute = 5};
  const struct {
    utilities::DirectoryEntry entry;
    std::u16string_view text;
  } cases[] = {
      {{u"BIOS", true, 0, time}, u"03/09/2026 07:05          <DIR>        BIOS"},
      {{u"Q9.CAP", false, 16777216, time}, u"03/09/2026 07:05       16777216        Q9.CAP"},
  };
  for (const auto& [entry, text] : cases) EXPECT_EQ(FolderEntryText(entry), text);
}

TEST(DescribeImage, ReadsTheDriversTextsNoFurtherThanTheyCanBe) {
  EXPECT_EQ(DescribeImage(nullptr), ImageDescription{});
  char unterminated[200];
  std::memset(unterminated, 'M', sizeof(unterminated));
  FlashInfoRecord info{};
  info.model = unterminated;
  info.version_major = "42";
  info.version_minor = "09";
  const ImageDescription image = DescribeImage(&info);
  EXPECT_LT(image.model.size(), sizeof(unterminated));
  EXPECT_EQ(image.version, u"4209");
  EXPECT_EQ(image.date, u"");
  EXPECT_EQ(ImageFileName(u"fs1:\\BIOS\\", {u"Q9ULTRA", u"4209", u""}),
            u"fs1:\\BIOS\\Q9ULTRA-VORN-4209.CAP");
}

TEST(ScreenshotBmp, StoresTheRowsBottomUpAfterItsHeader) {
  auto screen = graphics::Bitmap::Allocate(3, 2);
  ASSERT_TRUE(screen);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) screen->Row(y)[x] = 0xFF000000u | (y << 8) | x;
  const Bytes file = EncodeScreenshotBmp(*screen);
  ASSERT_EQ(file.size(), kBmpHeaderSize + 3 * 2 * 4);
  const ByteReader in(file);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(in.ReadAt<uint32_t>(2).ValueOr(0), file.size());
  EXPECT_EQ(in.ReadAt<uint32_t>(10).ValueOr(0), kBmpHeaderSize);
  EXPECT_EQ(in.ReadAt<uint32_t>(14).ValueOr(0), 40u);
  EXPECT_EQ(in.ReadAt<int32_t>(18).ValueOr(0), 3);
  EXPECT_EQ(in.ReadAt<int32_t>(22).ValueOr(0), 2);
  EXPECT_EQ(in.ReadAt<uint16_t>(26).ValueOr(0), 1);
  EXPECT_EQ(in.ReadAt<uint16_t>(28).ValueOr(0), 32);
  EXPECT_EQ(in.ReadAt<uint32_t>(30).ValueOr(1), 0u);
  EXPECT_EQ(in.ReadAt<uint32_t>(34).ValueOr(0), 3u * 2 * 4);
  // The bottom row comes first, blue first in each pixel.
  EXPECT_EQ(in.ReadAt<uint32_t>(kBmpHeaderSize).ValueOr(0), 0xFF000100u);
  EXPECT_EQ(in.ReadAt<uint32_t>(kBmpHeaderSize + 3 * 4 + 8).ValueOr(0), 0xFF000002u);
}

TEST(ScreenshotBmp, AFullScreenFileHasItsKnownSize) {
  auto screen = graphics::Bitmap::Allocate(1024, 768);
  ASSERT_TRUE(screen);
  EXPECT_EQ(EncodeScreenshotBmp(*screen).size(), 3145782u);
}

TEST(ScreenshotBmp, IsNamedByTheClock) {
  const EFI_TIME time{.Year = 2026, .Month = 12, .Day = 29, .Hour = 3, .Minute = 42, .Second = 5};
  EXPECT_EQ(ScreenshotFileName(u"fs1:\\", time), u"fs1:\\261229034205.BMP");
}

}  // namespace
}  // namespace vorn::update
