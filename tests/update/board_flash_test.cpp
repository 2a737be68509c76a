#include "board/flash/board_flash.h"

#include <gmock/gmock.h>

#include "platform/protocols/flash.h"
#include "platform/uefi/protocol.h"
#include "tests/firmware/firmware_test.h"
#include "tests/update/support/image_samples.h"
#include "tools/capsule/capsule_writer.h"
#include "update/flash/flash_update.h"

namespace vorn::board {
namespace {

constexpr uint32_t kBlockSize = 512;
constexpr size_t kChipSize = 1 * kMiB;

// The chip as a block device in memory, where the board puts it.
class MemoryChip {
 public:
  explicit MemoryChip(test::Firmware& firmware) {
    Current() = this;
    const uefi::DevicePath path =
        uefi::DevicePath()
            .With(DevicePathKind::kAcpi, AsBytes(AcpiNodeData{.HID = 0x0A0341D0}))
            .With(DevicePathKind::kPci, AsBytes(PciNodeData{.Device = kFlashPciDevice}));
    path_ = path;
    const EFI_HANDLE handle = firmware.handles().Add(
        EFI_DEVICE_PATH_PROTOCOL::kGuid, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path_.get()));
    firmware.Install(block_io, handle);
  }
  ~MemoryChip() { Current() = nullptr; }

  static MemoryChip*& Current() {
    static MemoryChip* current = nullptr;
    return current;
  }

  Bytes contents = Bytes(kChipSize, 0xFF);
  bool fail_writes = false;
  EFI_BLOCK_IO_MEDIA media{
      .MediaPresent = true, .BlockSize = kBlockSize, .LastBlock = kChipSize / kBlockSize - 1};
  EFI_BLOCK_IO_PROTOCOL block_io{
      .Media = &media,
      .WriteBlocks =
          [](EFI_BLOCK_IO_PROTOCOL*, uint32_t, EFI_LBA block, size_t size, const void* data) {
            MemoryChip& chip = *Current();
            if (chip.fail_writes) return EFI_DEVICE_ERROR;
            if (size % kBlockSize != 0 || block * kBlockSize + size > chip.contents.size())
              return EFI_INVALID_PARAMETER;
            std::memcpy(chip.contents.data() + block * kBlockSize, data, size);
            return EFI_SUCCESS;
          },
      .FlushBlocks = [](EFI_BLOCK_IO_PROTOCOL*) { return EFI_SUCCESS; },
  };

 private:
  uefi::DevicePath path_;
};

class BoardFlash : public test::FirmwareTest {
 protected:
  BoardFlash() {
    test::InstallDecompressService(firmware);
    EXPECT_OK(StartFlashDriver(nullptr));
    flash = uefi::Locate<FlashProtocol>();
  }

  Bytes Image(const tools::ImageIdentity& identity = test::kSampleIdentity) {
    return tools::MakeCapsule(
        identity, tools::MakeFirmwareVolume(Bytes(5000, 'D'), tools::DriverPlacement::kPlain));
  }

  int32_t Check(const Bytes& image) {
    return flash->Check(image.data(), nullptr, FlashProtocol::kMode);
  }
  std::string_view Error() const { return flash->info->error; }

  MemoryChip chip{firmware};
  FlashProtocol* flash = nullptr;
};

TEST_F(BoardFlash, AcceptAWholeImageOfThisBoardAndDescribeIt) {
  ASSERT_NE(flash, nullptr);
  ASSERT_EQ(Check(Image()), 0) << Error();
  EXPECT_STREQ(flash->info->model, "ZELTA Q9-ULTRA");
  EXPECT_STREQ(flash->info->version_major, "43");
  EXPECT_STREQ(flash->info->version_minor, "01");
  EXPECT_STREQ(flash->info->date, "03/04/2019");
}

TEST_F(BoardFlash, RefuseImagesThatAreDamagedOrForAnotherBoard) {
  Bytes damaged = Image();
  damaged[damaged.size() - 100] ^= 1;
  Bytes too_large = Image();
  too_large[offsetof(FirmwareCapsuleHeader, CapsuleImageSize) + 2] = 0x20;  // 2 MiB and more.
  Bytes not_capsule = Image();
  not_capsule[0] ^= 1;
  const std::pair<Bytes, std::string_view> cases[] = {
      {Image({"OTHER BOARD", "43", "01", "03/04/2019"}), "Image for another board"},
      {damaged, "Image checksum mismatch"},
      {too_large, "Image larger than the flash"},
      {not_capsule, "Not a firmware image"},
  };
  for (const auto& [image, error] : cases) {
    EXPECT_NE(Check(image), 0) << error;
    EXPECT_EQ(Error(), error);
  }
  EXPECT_THAT(chip.contents, testing::Each(0xFF));
}

TEST_F(BoardFlash, WriteTheImageOntoTheChipAndReportAFailedWrite) {
  const Bytes image = Image();
  int calls = 0;
  static int* counter = nullptr;
  counter = &calls;
  ASSERT_EQ(flash->Flash(image.data(), [] { ++*counter; }, FlashProtocol::kMode), 0) << Error();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), chip.contents.begin()));
  EXPECT_EQ(calls, static_cast<int>((image.size() + kFlashSectorSize - 1) / kFlashSectorSize));
  EXPECT_EQ(*flash->info->remaining, 0u);

  chip.fail_writes = true;
  EXPECT_NE(flash->Flash(image.data(), nullptr, FlashProtocol::kMode), 0);
  EXPECT_EQ(Error(), "Flash write failed");
}

// The whole road on the host: the image's own driver, loaded from the image, writes the image,
// and the bar follows its sectors from the first one on.
class RecordingScreen : public update::FlashScreen {
 public:
  void ShowFlashWorkingState() override {}
  void ShowProgress(uint32_t done, uint32_t total) override { shown.emplace_back(done, total); }
  void ShowNotice(Notice) override {}

  std::vector<std::pair<uint32_t, uint32_t>> shown;
};

TEST_F(BoardFlash, LeaveTheChipEqualToTheFileThroughTheImagesOwnDriver) {
  firmware.Remove<FlashProtocol>();
  const Bytes program = firmware.programs().Define(StartFlashDriver);
  // Some of the board's other contents after the driver's volume.
  Bytes contents = tools::MakeFirmwareVolume(program, tools::DriverPlacement::kPacked);
  contents.resize(contents.size() + 4 * 64 * kKiB, 0xFF);
  const Bytes image = tools::MakeCapsule(test::kSampleIdentity, contents);
  ASSERT_OK(update::LoadFlashDriver(image));
  FlashProtocol* loaded = uefi::Locate<FlashProtocol>();
  ASSERT_NE(loaded, nullptr);
  ASSERT_OK(update::CheckFlashImage(image, EFI_SUCCESS, *loaded));
  RecordingScreen screen;
  ASSERT_EQ(update::FlashImage(image, screen).status, EFI_SUCCESS);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), chip.contents.begin()));
  const auto sectors =
      static_cast<uint32_t>((image.size() + kFlashSectorSize - 1) / kFlashSectorSize);
  std::vector<std::pair<uint32_t, uint32_t>> every_sector;
  for (uint32_t done = 1; done <= sectors; ++done) every_sector.emplace_back(done, sectors);
  EXPECT_EQ(screen.shown, every_sector);

  // A cut file whose driver survived is refused before the driver reads past it.
  Bytes cut = image;
  cut.resize(cut.size() - 4096);
  EXPECT_EQ(update::CheckFlashImage(cut, EFI_SUCCESS, *loaded), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace vorn::board
