// The firmware image that a capsule reset left in memory, bare or in the board's wrapper.
#include "post/boot/update_capsule.h"

#include "platform/base/byte_writer.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/abi/hob.h"
#include "tests/firmware/firmware_test.h"

namespace vorn::post {
namespace {

constexpr EFI_GUID kOtherWrapper = "0D1A7A6B-90C2-4B0F-9D1E-3A6C2F0B5E11"_guid;
constexpr uint32_t kCapsuleHeaderSize = 28;

// A capsule header and `body` bytes after it.
Bytes Capsule(const EFI_GUID& guid, uint32_t header_size, uint32_t image_size, size_t body = 0) {
  ByteWriter out;
  out.Write(guid).Write(header_size).Write(uint32_t{0}).Write(image_size);
  Bytes bytes = out.Take();
  bytes.resize(bytes.size() + body, 0xA5);
  return bytes;
}

Bytes Image(size_t body = 72) {
  return Capsule(kFirmwareCapsuleGuid, kCapsuleHeaderSize, kCapsuleHeaderSize + body, body);
}

Bytes Wrapped(const EFI_GUID& wrapper, const Bytes& image, uint32_t header_size = 32) {
  Bytes bytes = Capsule(wrapper, header_size, header_size + image.size());
  bytes.resize(std::max<size_t>(bytes.size(), 32), 0);
  bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

Bytes Blocks(std::initializer_list<const Bytes*> capsules) {
  ByteWriter out;
  for (const Bytes* capsule : capsules) {
    out.Write(
        EFI_HOB_UEFI_CAPSULE{.Header = {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                             .BaseAddress = reinterpret_cast<uintptr_t>(capsule->data()),
                             .Length = capsule->size()});
  }
  return out.Take();
}

class UpdateCapsuleTest : public test::FirmwareTest {
 protected:
  Result<ByteSpan> FindWith(std::initializer_list<const Bytes*> capsules) {
    firmware.SetBootMode(BOOT_ON_FLASH_UPDATE, Blocks(capsules));
    return FindUpdateCapsuleHob();
  }
};

TEST_F(UpdateCapsuleTest, ABareImageIsFoundWhole) {
  const Bytes image = Image();
  const auto found = FindWith({&image});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data(), image.data());
  EXPECT_EQ(found->size(), image.size());
}

TEST_F(UpdateCapsuleTest, TheWrapperIsTakenOffAndTheBoardMayNameItsOwn) {
  const Bytes image = Image();
  const Bytes wrapped = Wrapped(kDefaultCapsuleWrapperGuid, image);
  auto found = FindWith({&wrapped});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data(), wrapped.data() + 32);
  EXPECT_EQ(found->size(), image.size());

  const Bytes own = Wrapped(kOtherWrapper, image);
  EXPECT_EQ(FindWith({&own}).status(), EFI_NOT_FOUND);
  ASSERT_OK(
      uefi::SetVariable(kCapsuleWrapperVariable, uefi::kVolatileBootTime, AsBytes(kOtherWrapper)));
  found = FindWith({&own});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data(), own.data() + 32);
}

// Each of these is passed over, and the image after it is found.
TEST_F(UpdateCapsuleTest, CapsulesThatAreNoImageOrDoNotFitTheirBlockArePassedOver) {
  const Bytes image = Image();
  const Bytes cases[] = {
      Capsule(kOtherWrapper, kCapsuleHeaderSize, kCapsuleHeaderSize, 0),
      // The image claims more than the block holds.
      Capsule(kFirmwareCapsuleGuid, kCapsuleHeaderSize, 4096, 8),
      // The wrapper's header runs past the end of the block.
      Capsule(kDefaultCapsuleWrapperGuid, 4096, 4096, 8),
      // The wrapper holds nothing.
      Capsule(kDefaultCapsuleWrapperGuid, kCapsuleHeaderSize, kCapsuleHeaderSize),
      // Too short for a header.
      Bytes{1, 2, 3},
  };
  for (const Bytes& bad : cases) {
    EXPECT_EQ(FindWith({&bad}).status(), EFI_NOT_FOUND);
    const auto found = FindWith({&bad, &image});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data(), image.data());
  }
}

}  // namespace
}  // namespace vorn::post
