/*
 * Checks the image cache against a disk in memory, a fake image protocol and a firmware volume.
 * Equal pointers show that a picture was kept, and the widths tell which source it was decoded
 * from. The fake store notes the index of each request, so a test can also see which calls reached
 * the protocol.
 */
#include "toolkit/images/image_cache.h"

#include "platform/base/global.h"
#include "tests/firmware/firmware_test.h"
#include "tests/graphics/support/pictures.h"
#include "tests/graphics/support/png_writer.h"
#include "tools/volume/volume_writer.h"

namespace vorn::toolkit {
namespace {

constexpr EFI_GUID kName = "11111111-2222-3333-4444-555555555555"_guid;

Bytes Png(int32_t width) { return test::EncodePng(test::FilledBitmap(width, 1, 0xFF102030)); }

// Answers with a picture, and remembers how it was asked.
struct FakeStore {
  // The answer points into the store's own bytes, so `file` must stay unchanged while the cache
  // reads it.
  static EFI_STATUS Answer(std::optional<uint32_t> index, const void** data, size_t* size) {
    FakeStore& store = Global<FakeStore>();
    store.indexes.push_back(index);
    *data = store.file.data();
    *size = store.file.size();
    return EFI_SUCCESS;
  }

  ImageResourceProtocol protocol{
      .GetImage = [](const EFI_GUID*, uint32_t, const void** data,
                     size_t* size) { return Answer(std::nullopt, data, size); },
      .GetIndexedImage = [](const EFI_GUID*, uint32_t, uint32_t, uint32_t index, const void** data,
                            size_t* size) { return Answer(index, data, size); }};
  Bytes file = Png(3);
  std::vector<std::optional<uint32_t>> indexes;
};

class ImageCacheTest : public test::FirmwareTest {
 protected:
  static CImageCache& Cache() { return CImageCache::GetInstance(); }

  test::MemoryVolume& disk = firmware.AttachVolume(test::SataDevicePath(0));
};

TEST_F(ImageCacheTest, AFileIsDecodedOnceAndAMissingOneIsLookedForAgain) {
  disk.Put(u"invalid.png", Png(7));
  // The cut leaves the 8-byte signature and the 25-byte header chunk whole and ends 12 bytes past
  // them.
  disk.Put(u"damaged.png", ByteSpan(Png(2)).first(45));
  ASSERT_EQ(Cache().placeholder()->width(), 7);
  EXPECT_EQ(Cache().LoadByPath("file://damaged.png"), Cache().placeholder());
  EXPECT_EQ(Cache().LoadByPath("file://" + std::string(300, 'a')), Cache().placeholder());
  EXPECT_EQ(Cache().LoadByPath("file://a.png"), Cache().placeholder());

  disk.Put(u"a.png", Png(2));
  const graphics::Bitmap* picture = Cache().LoadByPath("file://a.png");
  disk.Put(u"a.png", Png(4));
  // The disk now holds a picture 4 wide. The old pointer, still 2 wide, shows that the file was
  // not decoded again.
  EXPECT_EQ(Cache().LoadByPath("file://a.png"), picture);
  EXPECT_EQ(picture->width(), 2);
  EXPECT_EQ(disk.open_files(), 0U);
}

TEST_F(ImageCacheTest, FramesAreAskedForByIndexAndImagesAreKeptByIdAlone) {
  // Nothing is installed yet. This failure must not be kept, since 2400 is asked for again below.
  EXPECT_EQ(Cache().LoadByResource(kGuiImageSet, 2400), nullptr);
  firmware.Install(Global<FakeStore>().protocol);
  for (const uint32_t id : {2384, 2385, 2400, 2414, 2415, 2444, 2445}) {
    const graphics::Bitmap* picture = Cache().LoadByResource(kGuiImageSet, id);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Cache().LoadByResource(kName, id), picture);
  }
  // Ids 2385 to 2414 and 2415 to 2444 are two runs of 30 frames, and the index counts from the
  // start of a run: 2400 - 2385 = 15. Seven entries for fourteen calls show that the second GUID
  // was served from the cache.
  const std::vector<std::optional<uint32_t>> expected = {{}, 0, 15, 29, 0, 29, {}};
  EXPECT_EQ(Global<FakeStore>().indexes, expected);
}

TEST_F(ImageCacheTest, IdZeroNamesAFirmwareFile) {
  using namespace tools;
  firmware.AddFirmwareVolume(MakeVolume(
      {MakeFile(kName, EFI_FV_FILETYPE_FREEFORM, MakeSection(EFI_SECTION_RAW, Png(5)))}));
  EXPECT_EQ(Cache().LoadByResource(kName, 0)->width(), 5);
  EXPECT_EQ(Cache().LoadByResource(kGuiImageSet, 0), nullptr);
}

TEST_F(ImageCacheTest, PixelsReplaceTheirNamesakeAndNeverOverrunIt) {
  const graphics::Pixel pixels[] = {0xFF000001, 0xFF000002, 0xFF000003};
  const graphics::Bitmap* picture = Cache().LoadFromMemory(AsBytes(pixels), 2, 2, kName);
  // Three pixels fill a 2 by 2 picture row by row: the third lands at (0, 1), and the fourth,
  // which has no data, is transparent.
  EXPECT_EQ(picture->At(0, 1), pixels[2]);
  EXPECT_EQ(picture->At(1, 1), graphics::kTransparent);

  // The same name reuses the same object, so the older pointer stays valid but sees the new size.
  EXPECT_EQ(Cache().LoadFromMemory(AsBytes(pixels), 1, 1, kName), picture);
  EXPECT_EQ(picture->pixels().size(), 1U);
  EXPECT_EQ(Cache().LoadFromMemory({}, 1, 1, kName), nullptr);
  EXPECT_EQ(Cache().LoadFromMemory(AsBytes(pixels), 0, 1, kName), nullptr);
}

}  // namespace
}  // namespace vorn::toolkit
