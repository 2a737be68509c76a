#include "post/boot/device_kind.h"

#include "post/boot/option_lists.h"

namespace vorn::post {
namespace {

// The device types of a legacy boot node that the boot pages name apart.
constexpr uint16_t kBbsFloppy = 1;
constexpr uint16_t kBbsCdRom = 3;
constexpr uint16_t kBbsUsb = 5;

BootDeviceKind FromBbsType(uint16_t type) {
  switch (type) {
    case kBbsFloppy: return BootDeviceKind::kFloppy;
    case kBbsCdRom: return BootDeviceKind::kOptical;
    case kBbsUsb: return BootDeviceKind::kUsb;
    default: return BootDeviceKind::kHardDisk;
  }
}

}  // namespace

BootDeviceKind GetBootDeviceKind(uint16_t option_number) {
  const BootOption* option = FindBootOption(option_number);
  if (!option) return BootDeviceKind::kHardDisk;
  const std::vector<uefi::DevicePathNode> nodes = option->path.Nodes();
  if (nodes.empty()) return BootDeviceKind::kHardDisk;
  const uefi::DevicePathNode& first = nodes.front();
  if (first.kind == DevicePathKind::kBbs) return FromBbsType(first.As<uint16_t>().ValueOr(0));
  return first.kind == DevicePathKind::kCdRom ? BootDeviceKind::kOptical
                                              : BootDeviceKind::kHardDisk;
}

}  // namespace vorn::post
