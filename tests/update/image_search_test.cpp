#include "update/flash/image_search.h"

#include <cstring>

#include <gmock/gmock.h>

#include "platform/base/byte_writer.h"
#include "platform/uefi/abi/sections.h"
#include "tests/firmware/firmware_test.h"
#include "tests/update/support/image_samples.h"
#include "tools/capsule/capsule_writer.h"
#include "tools/volume/volume_writer.h"

namespace vorn::update {
namespace {

using tools::DriverPlacement;

const Bytes kDriver = ToBytes(AsBytes("MZ the flash driver, with some length to it"));

class ImageSearching : public test::FirmwareTest {
 protected:
  ImageSearching() { test::InstallDecompressService(firmware); }

  static Result<Bytes> DriverOf(ByteSpan image) {
    ImageSearch search(TRY(SkipCapsuleHeader(image)));
    return ToBytes(TRY(search.FindFfsSection(kFlashDriverFileGuid, EFI_SECTION_PE32)).body());
  }
};

TEST_F(ImageSearching, FindTheDriverPlainNestedAndPacked) {
  for (const DriverPlacement placement :
       {DriverPlacement::kPlain, DriverPlacement::kNested, DriverPlacement::kPacked}) {
    const Bytes capsule =
        tools::MakeCapsule(test::kSampleIdentity, tools::MakeFirmwareVolume(kDriver, placement));
    const auto driver = DriverOf(capsule);
    ASSERT_OK(driver) << static_cast<int>(placement);
    EXPECT_EQ(*driver, kDriver) << static_cast<int>(placement);
  }
}

TEST_F(ImageSearching, NeedTheDecompressionServiceForPackedSections) {
  firmware.Remove<EFI_DECOMPRESS_PROTOCOL>();
  const Bytes volume = tools::MakeFirmwareVolume(kDriver, DriverPlacement::kPacked);
  EXPECT_EQ(DriverOf(volume).status(), EFI_NOT_FOUND);
}

TEST_F(ImageSearching, FindAVolumeBehindOthersAndBehindAStrayHeader) {
  const Bytes other = tools::MakeVolume({tools::MakeFile(
      "0B3BAA7C-43F1-4F3A-92C5-5A7B6F4C4D51"_guid, EFI_FV_FILETYPE_FREEFORM, Bytes(100))});
  // A capsule header whose size is not the file's is no header: the search starts at byte 0.
  Bytes image = tools::MakeCapsule(test::kSampleIdentity, other);
  image.resize(4096, 0);
  const Bytes driver_volume = tools::MakeFirmwareVolume(kDriver, DriverPlacement::kNested);
  image.insert(image.end(), driver_volume.begin(), driver_volume.end());
  EXPECT_THAT(DriverOf(image), testing::Property(&Result<Bytes>::status, EFI_SUCCESS));
  EXPECT_EQ(*DriverOf(image), kDriver);
}

TEST(CapsuleHeader, RefuseAnOffsetOutsideTheFile) {
  Bytes capsule = tools::MakeCapsule(test::kSampleIdentity, Bytes(64));
  EXPECT_EQ(SkipCapsuleHeader(capsule)->size(), 64u);
  capsule[offsetof(FirmwareCapsuleHeader, ImageOffset)] = 0xFF;
  capsule[offsetof(FirmwareCapsuleHeader, ImageOffset) + 1] = 0xFF;
  EXPECT_EQ(SkipCapsuleHeader(capsule).status(), EFI_VOLUME_CORRUPTED);
}

// A volume of one file whose header is written by hand.
Bytes VolumeWithFile(const EFI_FFS_FILE_HEADER& header, ByteSpan rest) {
  Bytes volume = tools::MakeVolume({});
  constexpr size_t kFirstFile = 72;
  const Bytes file = ByteWriter().Write(header).Write(rest).Take();
  std::copy(file.begin(), file.end(), volume.begin() + kFirstFile);
  return volume;
}

TEST_F(ImageSearching, StopAtFilesThatDoNotHoldTheirHeaderOrLeaveTheVolume) {
  const Bytes sections = tools::MakeSection(EFI_SECTION_PE32, kDriver);
  for (const uint32_t size : {0u, 10u, 0x10000u}) {
    const EFI_FFS_FILE_HEADER header{.Name = kFlashDriverFileGuid,
                                     .Type = EFI_FV_FILETYPE_DRIVER,
                                     .Size = Size24::Of(size),
                                     .State = 0xF8};
    EXPECT_EQ(DriverOf(VolumeWithFile(header, sections)).status(), EFI_NOT_FOUND) << size;
  }
}

TEST_F(ImageSearching, ReadLargeFilesBehindTheirLongerHeader) {
  const Bytes sections = tools::MakeSection(EFI_SECTION_PE32, kDriver);
  const EFI_FFS_FILE_HEADER header{.Name = kFlashDriverFileGuid,
                                   .Type = EFI_FV_FILETYPE_DRIVER,
                                   .Attributes = EFI_FFS_FILE_HEADER::kLargeFile,
                                   .State = 0xF8};
  const uint64_t size = sizeof(header) + sizeof(uint64_t) + sections.size();
  const auto driver =
      DriverOf(VolumeWithFile(header, ByteWriter().Write(size).Write(sections).bytes()));
  ASSERT_OK(driver);
  EXPECT_EQ(*driver, kDriver);
}

TEST_F(ImageSearching, StopAtSectionsThatLeaveTheirFile) {
  Bytes section = tools::MakeSection(EFI_SECTION_PE32, kDriver);
  section[0] += 8;  // Past the file's end.
  const Bytes volume =
      tools::MakeVolume({tools::MakeFile(kFlashDriverFileGuid, EFI_FV_FILETYPE_DRIVER, section)});
  EXPECT_EQ(DriverOf(volume).status(), EFI_NOT_FOUND);
}

// The driver in volumes nested `depth` deep.
Bytes Nested(size_t depth) {
  Bytes volume =
      tools::MakeVolume({tools::MakeFile(kFlashDriverFileGuid, EFI_FV_FILETYPE_DRIVER,
                                         tools::MakeSection(EFI_SECTION_PE32, kDriver))});
  for (size_t level = 0; level < depth; ++level) {
    volume = tools::MakeVolume({tools::MakeFile(
        "77D1D1A0-5B0B-4D43-9C0F-1B8C4B8E1A11"_guid, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
        tools::MakeSection(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume))});
  }
  return volume;
}

TEST_F(ImageSearching, LimitTheNesting) {
  EXPECT_OK(DriverOf(Nested(3)));
  EXPECT_EQ(DriverOf(Nested(ImageSearch::kMaxDepth + 1)).status(), EFI_NOT_FOUND);
}

// The unpacked length of an LZMA stream is the low half of its size field.
Bytes PackedStream(ByteSpan data) {
  const Bytes section = tools::MakeLzmaSection(data);
  constexpr size_t kStreamStart = sizeof(EFI_COMMON_SECTION_HEADER) + 5;
  return Bytes(section.begin() + kStreamStart, section.end());
}

using LzmaStreams = test::FirmwareTest;

TEST_F(LzmaStreams, UnpackWithinTheLimitAndRefuseTheRest) {
  const Bytes data(100'000, 'x');
  Bytes stream = PackedStream(data);
  auto unpacked = UnpackLzma(stream, data.size());
  ASSERT_OK(unpacked);
  EXPECT_EQ(ToBytes(*unpacked), data);
  EXPECT_EQ(UnpackLzma(stream, data.size() - 1).status(), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(UnpackLzma(ByteSpan(stream).first(13), data.size()).status(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(UnpackLzma(ByteSpan(stream).first(stream.size() / 2), data.size()).status(),
            EFI_VOLUME_CORRUPTED);

  // A dictionary of 4 GiB costs no more than the output.
  std::fill_n(stream.begin() + 1, sizeof(uint32_t), 0xFF);
  EXPECT_OK(UnpackLzma(stream, data.size()));
  // High bits of the size are not the reader's business.
  stream[5 + 4] = 0x01;
  EXPECT_OK(UnpackLzma(stream, data.size()));
}

// A damaged image may claim anything within the limit; noise after the header is refused before
// the claim is taken from the pool, and a good stream of that size still unpacks whole.
TEST_F(LzmaStreams, RefuseNoiseBeforeTakingTheClaimedSize) {
  constexpr uint32_t kClaimed = 8 * 1024 * 1024;
  Bytes noise = PackedStream(Bytes(100, 'x'));
  std::memcpy(noise.data() + 5, &kClaimed, sizeof(kClaimed));
  std::fill(noise.begin() + 13, noise.end(), 0x5A);
  const size_t before = firmware.pool().peak_bytes();
  EXPECT_EQ(UnpackLzma(noise, kClaimed).status(), EFI_VOLUME_CORRUPTED);
  EXPECT_LT(firmware.pool().peak_bytes() - before, size_t{kClaimed});

  const Bytes data(kClaimed, 'y');
  const auto unpacked = UnpackLzma(PackedStream(data), kClaimed);
  ASSERT_OK(unpacked);
  EXPECT_EQ(ToBytes(*unpacked), data);
}

}  // namespace
}  // namespace vorn::update
