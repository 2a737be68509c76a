// The short texts that name controllers.
#include "post/core/device_path_text.h"

#include <gtest/gtest.h>

#include "platform/base/byte_writer.h"
#include "platform/uefi/abi/device_path.h"

namespace vorn::post {
namespace {

constexpr EFI_GUID kVendor = "5E1A9D2C-0B37-4F86-A4C1-92D3E8F70A15"_guid;

class PathBuilder {
 public:
  template <typename... Data>
  PathBuilder& Node(uint8_t type, uint8_t subtype, const Data&... data) {
    ByteWriter body;
    (body.Write(data), ...);
    out_.Write(type)
        .Write(subtype)
        .Write(static_cast<uint16_t>(4 + body.size()))
        .Write(body.bytes());
    return *this;
  }

  Bytes End() {
    Node(0x7F, 0xFF);
    return ToBytes(out_.bytes());
  }

 private:
  ByteWriter out_;
};

TEST(DevicePathTextTest, NamesEachNodeInTurn) {
  HardDriveNodeData mbr{.PartitionNumber = 2,
                        .Signature = {0x78, 0x56, 0x34, 0x12},
                        .MBRType = 1,
                        .SignatureType = 1};
  HardDriveNodeData gpt{.PartitionNumber = 1, .MBRType = 2, .SignatureType = 2};
  std::memcpy(gpt.Signature, &kVendor, sizeof(kVendor));
  HardDriveNodeData other{.PartitionNumber = 3, .MBRType = 1, .SignatureType = 0};

  const struct {
    Bytes path;
    std::u16string text;
  } cases[] = {
      {PathBuilder().Node(1, 1, PciNodeData{.Function = 2, .Device = 0x1F}).End(), u"PCI(1F|2)\\"},
      {PathBuilder()
           .Node(2, 1, AcpiNodeData{0x0A0341D0, 0})
           .Node(1, 1, PciNodeData{0, 0x14})
           .Node(3, 5, uint8_t{3}, uint8_t{0})
           .End(),
       u"PCI(14|0)\\USB(3,0)\\"},
      {PathBuilder().Node(1, 2, uint8_t{1}).End(), u"Pccard(Socket 1)\\"},
      {PathBuilder().Node(1, 4, kVendor).Node(3, 10, kVendor).Node(4, 3, kVendor).End(),
       u"VenHw(5e1a9d2c-0b37-4f86-a4c1-92d3e8f70a15)\\VenMsg(5e1a9d2c-0b37-4f86-a4c1-92d3e8f70a15)"
       u"\\VenMedia(5e1a9d2c-0b37-4f86-a4c1-92d3e8f70a15)\\"},
      {PathBuilder()
           .Node(3, 1, AtapiNodeData{1, 0, 0})
           .Node(3, 2, uint16_t{5}, uint16_t{0xA})
           .End(),
       u"ATA(Sec,Ma)\\SCSI(5,a)\\"},
      {PathBuilder().Node(4, 1, mbr).End(), u"HD(Part2,Sig12345678)"},
      {PathBuilder().Node(4, 1, gpt).End(), u"HD(Part1,Sig5e1a9d2c-0b37-4f86-a4c1-92d3e8f70a15)"},
      {PathBuilder().Node(4, 1, other).End(), u"HD(Part3,MBRType=01,SigType=00)"},
      {PathBuilder().Node(4, 2, uint32_t{0x1B}).End(), u"CDROM(Entry1b)\\"},
      {PathBuilder().Node(4, 4, std::u16string_view(u"\\EFI\\BOOT\\BOOTX64.EFI\0", 22)).End(),
       u"\\EFI\\BOOT\\BOOTX64.EFI\\"},
      {PathBuilder()
           .Node(1, 1, PciNodeData{1, 2})
           .Node(0x7F, 0x01)
           .Node(1, 1, PciNodeData{3, 4})
           .End(),
       u"PCI(2|1)\\PCI(4|3)\\"},
      {PathBuilder().Node(0xFF, 0).End(), u"|"},
      {PathBuilder().Node(3, 0x12, uint16_t{0}, uint16_t{0}, uint16_t{0}).End(),
       u"DevicePath(Type 3, SubType 12)"},
      {PathBuilder().End(), u""},
  };
  for (const auto& [path, text] : cases) {
    SCOPED_TRACE(testing::PrintToString(path));
    const auto result = DevicePathToDisplayText(path);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, text);
  }
}

TEST(DevicePathTextTest, NothingForANodeThatCannotBeRead) {
  Bytes zero_length = PathBuilder().Node(1, 1, PciNodeData{}).End();
  zero_length[2] = 0;
  Bytes beyond_the_path = PathBuilder().Node(1, 1, PciNodeData{}).End();
  beyond_the_path[2] = 0x40;
  const Bytes without_end = [] {
    Bytes path = PathBuilder().Node(1, 1, PciNodeData{}).End();
    path.resize(path.size() - 4);
    return path;
  }();
  const Bytes short_pci = PathBuilder().Node(1, 1, uint8_t{1}).End();
  const Bytes short_drive = PathBuilder().Node(4, 1, uint32_t{1}).End();
  for (const Bytes& path :
       {zero_length, beyond_the_path, without_end, short_pci, short_drive, Bytes{}}) {
    SCOPED_TRACE(testing::PrintToString(path));
    EXPECT_FALSE(DevicePathToDisplayText(path).has_value());
  }
}

TEST(DevicePathTextTest, CutsALongTextAtItsLimit) {
  PathBuilder builder;
  for (int i = 0; i < 60; ++i) builder.Node(1, 1, PciNodeData{1, 0x1F});
  const auto text = DevicePathToDisplayText(builder.End());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), kDevicePathTextLength);
  EXPECT_TRUE(text->starts_with(u"PCI(1F|1)\\PCI(1F|1)\\"));
}

}  // namespace
}  // namespace vorn::post
