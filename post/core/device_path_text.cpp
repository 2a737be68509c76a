#include "post/core/device_path_text.h"

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/uefi/abi/device_path.h"

namespace vorn::post {
namespace {

constexpr uint8_t kHardwareType = 0x01;
constexpr uint8_t kAcpiType = 0x02;
constexpr uint8_t kEndType = 0x7F;
constexpr uint8_t kInstanceSeparatorType = 0xFF;
constexpr uint8_t kEndEntireSubtype = 0xFF;
constexpr uint8_t kPcCardSubtype = 0x02;

constexpr uint8_t kMbrSignature = 1;
constexpr uint8_t kGuidSignature = 2;

struct [[gnu::packed]] NodeHeader {
  uint8_t type;
  uint8_t subtype;
  uint16_t length;
};
static_assert(sizeof(NodeHeader) == 4);

struct [[gnu::packed]] ScsiNodeData {
  uint16_t target;
  uint16_t logical_unit;
};

struct [[gnu::packed]] UsbNodeData {
  uint8_t parent_port;
  uint8_t interface;
};

std::u16string_view ChannelText(uint8_t primary_secondary) {
  return primary_secondary == 0 ? u"Pri" : u"Sec";
}

std::u16string_view DriveText(uint8_t slave_master) { return slave_master == 0 ? u"Ma" : u"Sl"; }

Result<std::u16string> HardDriveText(ByteReader data) {
  const auto drive = TRY(data.Read<HardDriveNodeData>());
  if (drive.SignatureType == kMbrSignature) {
    uint32_t signature = 0;
    std::memcpy(&signature, drive.Signature, sizeof(signature));
    return WideSPrint(u"HD(Part%d,Sig%08X)", drive.PartitionNumber, signature);
  }
  if (drive.SignatureType == kGuidSignature) {
    EFI_GUID signature;
    std::memcpy(&signature, drive.Signature, sizeof(signature));
    return WideSPrint(u"HD(Part%d,Sig%g)", drive.PartitionNumber, signature);
  }
  return WideSPrint(u"HD(Part%d,MBRType=%02x,SigType=%02x)", drive.PartitionNumber, drive.MBRType,
                    drive.SignatureType);
}

// A file path is UCS-2 up to its terminator or the end of the node.
std::u16string FilePathText(ByteSpan data) {
  std::u16string path;
  ByteReader in(data);
  while (const auto character = in.Read<char16_t>()) {
    if (*character == 0) break;
    path.push_back(*character);
  }
  return path + u"\\";
}

Result<std::u16string> NodeText(uint8_t type, uint8_t subtype, ByteSpan bytes) {
  ByteReader data(bytes);
  switch (static_cast<DevicePathKind>(type << 8 | subtype)) {
    case DevicePathKind::kPci: {
      const auto pci = TRY(data.Read<PciNodeData>());
      return WideSPrint(u"PCI(%X|%X)\\", pci.Device, pci.Function);
    }
    case DevicePathKind::kHardwareVendor:
      return WideSPrint(u"VenHw(%g)\\", TRY(data.Read<EFI_GUID>()));
    case DevicePathKind::kAtapi: {
      const auto atapi = TRY(data.Read<AtapiNodeData>());
      return WideSPrint(u"ATA(%s,%s)\\", ChannelText(atapi.PrimarySecondary),
                        DriveText(atapi.SlaveMaster));
    }
    case DevicePathKind::kScsi: {
      const auto scsi = TRY(data.Read<ScsiNodeData>());
      return WideSPrint(u"SCSI(%x,%x)\\", scsi.target, scsi.logical_unit);
    }
    case DevicePathKind::kUsb: {
      const auto usb = TRY(data.Read<UsbNodeData>());
      return WideSPrint(u"USB(%x,%x)\\", usb.parent_port, usb.interface);
    }
    case DevicePathKind::kMessagingVendor:
      return WideSPrint(u"VenMsg(%g)\\", TRY(data.Read<EFI_GUID>()));
    case DevicePathKind::kHardDrive: return HardDriveText(data);
    case DevicePathKind::kCdRom: return WideSPrint(u"CDROM(Entry%x)\\", TRY(data.Read<uint32_t>()));
    case DevicePathKind::kMediaVendor:
      return WideSPrint(u"VenMedia(%g)\\", TRY(data.Read<EFI_GUID>()));
    case DevicePathKind::kFilePath: return FilePathText(bytes);
    default: break;
  }
  if (type == kHardwareType && subtype == kPcCardSubtype)
    return WideSPrint(u"Pccard(Socket %x)\\", TRY(data.Read<uint8_t>()));
  if (type == kAcpiType || type == kEndType) return std::u16string();
  if (type == kInstanceSeparatorType) return std::u16string(u"|");
  return WideSPrint(u"DevicePath(Type %x, SubType %x)", type, subtype);
}

}  // namespace

std::optional<std::u16string> DevicePathToDisplayText(ByteSpan path) {
  std::u16string text;
  ByteReader in(path);
  while (true) {
    const auto header = in.Read<NodeHeader>();
    if (!header || header->length < sizeof(NodeHeader)) return std::nullopt;
    const auto data = in.Take(header->length - sizeof(NodeHeader));
    if (!data) return std::nullopt;
    if (header->type == kEndType && header->subtype == kEndEntireSubtype) break;
    const auto node_text = NodeText(header->type, header->subtype, *data);
    if (!node_text) return std::nullopt;
    text += *node_text;
  }
  if (text.size() > kDevicePathTextLength) text.resize(kDevicePathTextLength);
  return text;
}

}  // namespace vorn::post
