#include "post/boot/legacy_names.h"

#include "engine/strings/hii_strings.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/hardware/registers.h"
#include "platform/uefi/abi/storage.h"
#include "post/boot/disks.h"
#include "resources/strings/post.h"

namespace vorn::post {
namespace {

using engine::OwnText;
using uefi::DevicePath;
using uefi::DevicePathNode;

constexpr size_t kMaxNameLength = 50;
constexpr std::u16string_view kUnknown = u"Unknown";

// A number in a node's data. Width 0 means none.
struct Field {
  size_t offset = 0;
  size_t width = 0;
};

struct NodeName {
  DevicePathKind kind;
  EFI_STRING_ID format;
  Field first = {};
  Field second = {};
};

constexpr NodeName kNodeNames[] = {
    {DevicePathKind::kScsi, strings::kScsiDevice, {0, 2}, {2, 2}},  // Target and LUN.
    {DevicePathKind::kFibreChannel, strings::kFibreChannelDevice, {4, 8}, {12, 8}},  // WWN, LUN.
    {DevicePathKind::kIeee1394, strings::kIeee1394Device},
    {DevicePathKind::kUsb, strings::kUsbPortDevice, {0, 1}},             // Parent port.
    {DevicePathKind::kI2o, strings::kI2oDevice, {0, 4}},                 // Target.
    {DevicePathKind::kInfiniBand, strings::kInfiniBandDevice, {36, 8}},  // Device id.
    {DevicePathKind::kMessagingVendor, strings::kVendorDevice},
    {DevicePathKind::kIpv4, strings::kIpv4Device, {8, 2}},               // Local port.
    {DevicePathKind::kIpv6, strings::kIpv6Device, {32, 2}},              // Local port.
    {DevicePathKind::kUart, strings::kUartDevice, {4, 8}},               // Baud rate.
    {DevicePathKind::kLogicalUnit, strings::kUsbLogicalDevice, {0, 1}},  // LUN.
    {DevicePathKind::kSata, strings::kUsbSataDevice, {0, 2}},            // HBA port.
    {DevicePathKind::kIscsi, strings::kUsbIscsiDevice, {4, 8}},          // LUN.
};

constexpr std::pair<BbsDeviceType, EFI_STRING_ID> kTypeNames[] = {
    {BbsDeviceType::kFloppy, strings::kLegacyFloppy},
    {BbsDeviceType::kHardDisk, strings::kLegacyHardDisk},
    {BbsDeviceType::kCdRom, strings::kLegacyCdRom},
    {BbsDeviceType::kUsb, strings::kLegacyUsb},
    {BbsDeviceType::kNetwork, strings::kLegacyNetwork},
    {BbsDeviceType::kBootEntryVector, strings::kLegacyBootEntryVector},
};

uint64_t ReadField(const DevicePathNode& node, Field field) {
  return ByteReader(ByteReader(node.data).From(field.offset).ValueOr({}))
      .ReadUnsigned(field.width)
      .ValueOr(0);
}

// The table's first entry is the floppy; masters and slaves follow in turn.
bool IsSataDrive(const BbsInfo& bbs, size_t index) {
  constexpr size_t kSataCapabilitiesWord = 76;
  constexpr uint16_t kSataSpeeds = 0x0006;
  if (index == 0 || (index - 1) / 2 >= bbs.channels.size()) return false;
  const uint16_t word =
      bbs.channels[(index - 1) / 2].identify[(index - 1) % 2][kSataCapabilitiesWord];
  return word != UINT16_MAX && (word & kSataSpeeds) != 0;
}

std::optional<std::u16string> AtapiName(const DevicePathNode& node, bool is_sata) {
  static constexpr EFI_STRING_ID kPlaces[] = {strings::kPrimaryMaster, strings::kPrimarySlave,
                                              strings::kSecondaryMaster, strings::kSecondarySlave};
  const auto data = node.As<AtapiNodeData>().ValueOr({});
  const size_t place = data.PrimarySecondary * 2 + data.SlaveMaster;
  if (is_sata) return WideSPrint(OwnText(strings::kSataPortDevice), place);
  if (place >= std::size(kPlaces)) return std::nullopt;
  return OwnText(kPlaces[place]);
}

std::u16string MacName(const DevicePathNode& node) {
  constexpr size_t kEthernetAddressSize = 6;
  std::u16string digits;
  for (const uint8_t byte : ByteReader(node.data).Take(kEthernetAddressSize).ValueOr({})) {
    digits += WideSPrint(u"%02X", byte);
  }
  return WideSPrint(OwnText(strings::kMacDevice), Narrow(digits));
}

std::u16string UsbClassName(const DevicePathNode& node) {
  constexpr uint8_t kPhysicalClass = 5;
  constexpr uint8_t kMassStorageClass = 8;
  const uint8_t device_class = node.As<UsbClassNodeData>().ValueOr({}).DeviceClass;
  EFI_STRING_ID format = strings::kUsbClassDevice;
  if (device_class == kPhysicalClass) format = strings::kUsbPhysicalDevice;
  if (device_class == kMassStorageClass) format = strings::kUsbMassStorageDevice;
  return WideSPrint(OwnText(format), device_class);
}

std::optional<std::u16string> NameOfNode(const DevicePathNode& node, bool is_sata) {
  if (node.kind == DevicePathKind::kAtapi) return AtapiName(node, is_sata);
  if (node.kind == DevicePathKind::kMacAddress) return MacName(node);
  if (node.kind == DevicePathKind::kUsbClass) return UsbClassName(node);
  for (const NodeName& name : kNodeNames) {
    if (name.kind != node.kind) continue;
    return WideSPrint(OwnText(name.format), ReadField(node, name.first),
                      ReadField(node, name.second));
  }
  return std::nullopt;
}

std::u16string TypeName(BbsDeviceType type) {
  for (const auto& [known, name] : kTypeNames) {
    if (known == type) return OwnText(name);
  }
  return std::u16string(kUnknown);
}

// It lies in the first megabyte, where the option ROMs are.
std::optional<std::u16string> OwnDescription(const BbsEntry& device) {
  constexpr uint64_t kSegmentSize = 16;
  const uint64_t address = device.description_segment * kSegmentSize + device.description_offset;
  if (address == 0) return std::nullopt;
  std::u16string text;
  while (text.size() < kMaxNameLength) {
    const auto character = hardware::ReadMemory<uint8_t>(address + text.size());
    if (character == 0) break;
    text += character;
  }
  return text;
}

Result<DevicePath> PathOfDrive(const BbsEntry& device) {
  if (auto path = DevicePath::Of(device.handle)) return path;
  if (device.device_type == BbsDeviceType::kCdRom) return EFI_NOT_FOUND;
  const LegacyDriveNodeData wanted{static_cast<uint8_t>(device.bus),
                                   static_cast<uint8_t>(device.device),
                                   static_cast<uint8_t>(device.function), device.drive_number};
  for (EFI_HANDLE handle : uefi::HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    DevicePath path = DevicePath::Of(handle).ValueOr({});
    const auto node = path.Find(kLegacyDriveNode);
    if (!node) continue;
    if (const auto drive = node->As<LegacyDriveNodeData>(); drive && *drive == wanted) return path;
  }
  return EFI_NOT_FOUND;
}

}  // namespace

std::optional<std::u16string> GetLegacyDeviceName(const BbsInfo& bbs, size_t index) {
  const DevicePath path = DevicePath::Of(bbs.devices[index].handle).ValueOr({});
  std::optional<std::u16string> name;
  for (const DevicePathNode& node : path.Nodes()) {
    if (auto known = NameOfNode(node, IsSataDrive(bbs, index))) name = std::move(known);
  }
  return name;
}

std::u16string DescribeLegacyDevice(const BbsInfo& bbs, size_t index) {
  const BbsEntry& device = bbs.devices[index];
  std::optional<std::u16string> name = OwnDescription(device);
  if (!name) {
    name = GetLegacyDeviceName(bbs, index).value_or(std::u16string(kUnknown)) + u' ' +
           TypeName(device.device_type);
  }
  if (const auto size = GetDiskSizeText(PathOfDrive(device).ValueOr({}))) {
    name = WideSPrint(u"%s %s ", WithoutTrailingBlanks(*name), *size);
  }
  return name->substr(0, kMaxNameLength);
}

}  // namespace vorn::post
