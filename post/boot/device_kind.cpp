#include "post/boot/device_kind.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/protocol.h"
#include "post/boot/boot_entries.h"
#include "post/boot/disks.h"
#include "post/boot/option_lists.h"
#include "resources/strings/exits.h"

namespace vorn::post {
namespace {

// The device types of a legacy boot node that the boot pages name apart.
constexpr uint16_t kBbsFloppy = 1;
constexpr uint16_t kBbsCdRom = 3;
constexpr uint16_t kBbsUsb = 5;
constexpr uint16_t kBbsNetwork = 6;

// What an optical drive's medium is read in.
constexpr uint32_t kOpticalBlockSize = 2048;

constexpr DevicePathKind kNetworkNodes[] = {DevicePathKind::kMacAddress, DevicePathKind::kIpv4,
                                            DevicePathKind::kIpv6, DevicePathKind::kUri};
constexpr DevicePathKind kUsbNodes[] = {DevicePathKind::kUsb, DevicePathKind::kUsbClass,
                                        DevicePathKind::kUsbWwid};
// Controllers that may hold a disk or a CD drive alike.
constexpr DevicePathKind kDriveNodes[] = {DevicePathKind::kAtapi, DevicePathKind::kSata,
                                          DevicePathKind::kScsi};

BootDeviceKind FromBbsType(uint16_t type) {
  switch (type) {
    case kBbsFloppy: return BootDeviceKind::kFloppy;
    case kBbsCdRom: return BootDeviceKind::kOptical;
    case kBbsUsb: return BootDeviceKind::kUsb;
    case kBbsNetwork: return BootDeviceKind::kNetwork;
    default: return BootDeviceKind::kHardDisk;
  }
}

constexpr std::u16string_view kKindSeparator = u"  \u00B7  ";

EFI_STRING_ID KindText(BootDeviceKind kind) {
  switch (kind) {
    case BootDeviceKind::kFloppy: return strings::kDeviceFloppy;
    case BootDeviceKind::kOptical: return strings::kDeviceOptical;
    case BootDeviceKind::kUsb: return strings::kDeviceUsb;
    case BootDeviceKind::kNvme: return strings::kDeviceNvme;
    case BootDeviceKind::kNetwork: return strings::kDeviceNetwork;
    case BootDeviceKind::kHardDisk: break;
  }
  return strings::kDeviceHardDisk;
}

bool HasAny(const uefi::DevicePath& path, std::span<const DevicePathKind> kinds) {
  return std::ranges::any_of(kinds, [&](DevicePathKind kind) { return path.Has(kind); });
}

// A path to a whole drive, as the firmware makes options for, says nothing of its medium.
bool LeadsToOpticalDrive(const uefi::DevicePath& path) {
  const auto device = uefi::LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
  if (!device) return false;
  const auto* block_io =
      uefi::ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(GetWholeDiskHandle(device->handle));
  return block_io && block_io->Media && block_io->Media->RemovableMedia &&
         block_io->Media->BlockSize == kOpticalBlockSize;
}

}  // namespace

BootDeviceKind GetDeviceKind(const uefi::DevicePath& short_or_full) {
  if (short_or_full.empty()) return BootDeviceKind::kHardDisk;
  const uefi::DevicePathNode first = short_or_full.Nodes().front();
  if (first.kind == DevicePathKind::kBbs) return FromBbsType(first.As<uint16_t>().ValueOr(0));
  // A partition's short form: what lies above it tells the rest.
  const uefi::DevicePath path = ExpandHdDevicePath(short_or_full).ValueOr(short_or_full);

  if (path.Has(DevicePathKind::kCdRom)) return BootDeviceKind::kOptical;
  if (HasAny(path, kNetworkNodes)) return BootDeviceKind::kNetwork;
  if (HasAny(path, kUsbNodes)) return BootDeviceKind::kUsb;
  if (path.Has(DevicePathKind::kNvme)) return BootDeviceKind::kNvme;
  if (HasAny(path, kDriveNodes) && !path.Has(DevicePathKind::kHardDrive) &&
      LeadsToOpticalDrive(path)) {
    return BootDeviceKind::kOptical;
  }
  return BootDeviceKind::kHardDisk;
}

BootDeviceKind GetBootDeviceKind(uint16_t option_number) {
  const BootOption* option = FindBootOption(option_number);
  return option ? GetDeviceKind(option->path) : BootDeviceKind::kHardDisk;
}

std::u16string WithDeviceKind(std::u16string name, BootDeviceKind kind) {
  // A disk's size ends in a blank, which the separator's own would widen.
  name.erase(name.find_last_not_of(u' ') + 1);
  name += kKindSeparator;
  name += engine::OwnText(KindText(kind));
  return name;
}

std::optional<std::u16string> GetBootEntryNameWithKind(size_t index) {
  auto name = GetBootEntryName(index);
  const auto entry = FindBootEntry(index);
  if (!name || !entry) return name;
  return WithDeviceKind(std::move(*name), GetDeviceKind(entry->option->path));
}

}  // namespace vorn::post
