#include "post/boot/device_names.h"

#include <algorithm>
#include <array>

#include "platform/base/format.h"
#include "platform/uefi/abi/image.h"
#include "platform/uefi/abi/pci.h"
#include "platform/uefi/abi/storage.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/protocol.h"
#include "post/boot/disks.h"
#include "post/boot/option_lists.h"

namespace vorn::post {
namespace {

using PortTable = std::array<uint8_t, 8>;

constexpr PortTable kIdeModePorts = {0, 1, 2, 3, 4, 5, 6, 5};
constexpr PortTable kChipsetPorts = {0, 1, 4, 5, 2, 3, 7, 7};

constexpr uint8_t kSecondIdeFunction = 5;
constexpr uint16_t kChipsetVendor = 0x1022;
constexpr uint16_t kChipsetControllers[] = {0x43B5, 0x43B6, 0x43B7, 0x43B8, 0x43C8};
constexpr uint16_t kProcessorControllers[] = {0x7901, 0x7904};
constexpr PciNodeData kChipsetSlot{.Function = 1, .Device = 0};

// The controllers whose channels are the board's ports, but for one that leads to an M.2 socket.
struct DirectController {
  PciNodeData slot;
  bool any_identity;
  uint32_t m2_channel;
};
constexpr DirectController kDirectControllers[] = {
    {{.Function = 0, .Device = 17}, true, 1},
    {{.Function = 2, .Device = 0}, false, 3},
    {{.Function = 0, .Device = 0}, false, 1},
};

constexpr size_t kMaxNameLength = 99;

struct PciIdentity {
  uint16_t vendor;
  uint16_t device;
};

bool IsSameSlot(PciNodeData a, PciNodeData b) {
  return a.Device == b.Device && a.Function == b.Function;
}

SataPortCode PortFrom(const PortTable& table, uint64_t index) {
  return index < table.size() ? SataPortCode{table[index]} : SataPortCode::kNoLabel;
}

Result<PciIdentity> ControllerIdentity(const uefi::DevicePath& disk) {
  const EFI_HANDLE controller =
      TRY(uefi::LocateDevicePath(EFI_PCI_IO_PROTOCOL::kGuid, disk)).handle;
  auto* pci = TRY(uefi::RequireOn<EFI_PCI_IO_PROTOCOL>(controller));
  alignas(uint32_t) PciIdentity identity{};
  TRY(pci->Pci.Read(pci, EfiPciIoWidthUint32, 0, 1, &identity));
  return identity;
}

SataPortCode AhciPortCode(PciNodeData slot, PciIdentity identity, uint32_t channel) {
  if (IsSameSlot(slot, kChipsetSlot) && identity.vendor == kChipsetVendor &&
      std::ranges::count(kChipsetControllers, identity.device) != 0) {
    return PortFrom(kChipsetPorts, channel);
  }
  const bool in_processor = std::ranges::count(kProcessorControllers, identity.device) != 0;
  for (const DirectController& controller : kDirectControllers) {
    if (!IsSameSlot(slot, controller.slot) || !(controller.any_identity || in_processor)) continue;
    return channel == controller.m2_channel ? SataPortCode::kFirstM2 : SataPortCode{channel};
  }
  return SataPortCode::kNoLabel;
}

std::optional<std::u16string> AskDriver(EFI_HANDLE driver, EFI_HANDLE controller,
                                        EFI_HANDLE child) {
  using Protocol = EFI_COMPONENT_NAME2_PROTOCOL;
  static constexpr std::pair<EFI_GUID, const char*> kWays[] = {
      {Protocol::kGuid, "en-US"},
      {Protocol::kGuid, "en"},
      {Protocol::kFirstVersionGuid, "eng"},
  };
  for (const auto& [guid, language] : kWays) {
    const uefi::ComponentName names(static_cast<Protocol*>(uefi::InterfaceOn(driver, guid)));
    if (!names) continue;
    if (auto name = names.ControllerName(controller, child, language)) return *std::move(name);
  }
  return std::nullopt;
}

struct NameLookup {
  std::optional<std::u16string> name;
  bool found_driver = false;
};

// Asks the drivers that manage the controller, or, given a child, those that made the child.
NameLookup LookupControllerName(EFI_HANDLE controller, EFI_HANDLE child) {
  const uint32_t use = child ? EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER : EFI_OPEN_PROTOCOL_BY_DRIVER;
  NameLookup lookup;
  for (const EFI_GUID& protocol : uefi::ProtocolsOn(controller)) {
    if (protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
    for (const auto& opening : uefi::OpeningsOf(controller, protocol)) {
      if ((opening.Attributes & use) == 0 || (child && opening.ControllerHandle != child)) continue;
      lookup = {AskDriver(opening.AgentHandle, controller, child), true};
      if (lookup.name) return lookup;
    }
  }
  return lookup;
}

std::optional<std::u16string> NameGivenByParent(EFI_HANDLE disk) {
  for (auto path = uefi::DevicePath::Of(disk).ValueOr({}); !path.empty();) {
    path = path.WithoutLastNode();
    const auto ancestor = uefi::LocateDevicePath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
    if (!ancestor) break;
    NameLookup lookup = LookupControllerName(ancestor->handle, disk);
    if (lookup.found_driver) return std::move(lookup.name);
  }
  return std::nullopt;
}

}  // namespace

SataPortCode GetSataPortCode(EFI_HANDLE disk) {
  const auto path = uefi::DevicePath::Of(disk);
  auto* info = uefi::ProtocolOn<EFI_DISK_INFO_PROTOCOL>(disk);
  if (!path || !info) return SataPortCode::kNoLabel;
  const auto place = uefi::WhichIde(*info);
  if (!place) return SataPortCode::kNoLabel;
  const auto [channel, device] = *place;

  std::optional<PciNodeData> slot;
  std::optional<DevicePathKind> bus;
  for (const uefi::DevicePathNode& node : path->Nodes()) {
    const auto pci = node.As<PciNodeData>();
    if (node.kind == DevicePathKind::kPci && pci) slot = *pci;
    if (node.type() == MESSAGING_DEVICE_PATH) bus = node.kind;
  }
  if (!slot || bus == DevicePathKind::kNvme) return SataPortCode::kNoLabel;
  if (bus == DevicePathKind::kAtapi) {
    const uint64_t drive = uint64_t{device} + (slot->Function == kSecondIdeFunction ? 2 : 0);
    return PortFrom(kIdeModePorts, channel + 2 * drive);
  }
  const auto identity = ControllerIdentity(*path);
  return identity ? AhciPortCode(*slot, *identity, channel) : SataPortCode::kNoLabel;
}

std::u16string GetDiskControllerName(EFI_HANDLE disk) {
  disk = GetWholeDiskHandle(disk);
  auto name = LookupControllerName(disk, nullptr).name;
  if (!name) name = NameGivenByParent(disk);
  return name ? WithoutTrailingBlanks(name->substr(0, kMaxNameLength)) : u"";
}

std::optional<std::u16string> BootDeviceDisplayName(const uefi::DevicePath& short_form,
                                                    std::u16string_view description) {
  const auto path = ExpandHdDevicePath(short_form);
  if (!path) return std::nullopt;
  if (!uefi::LocateDevicePath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, *path)) {
    return WideSPrint(u"%s (Drive not present)", description);
  }
  const auto partition = uefi::LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, *path);
  if (!partition) return std::nullopt;
  const EFI_HANDLE disk = GetWholeDiskHandle(partition->handle);
  if (disk == partition->handle) return std::nullopt;

  const std::u16string name = GetDiskControllerName(disk);
  switch (const SataPortCode code = GetSataPortCode(disk)) {
    case SataPortCode::kNoLabel:
      return name.empty() ? std::u16string(description) : WideSPrint(u"%s (%s)", description, name);
    case SataPortCode::kFirstM2: return WideSPrint(u"%s (M.2_1: %s)", description, name);
    case SataPortCode::kSecondM2: return WideSPrint(u"%s (M.2_2: %s)", description, name);
    default: return WideSPrint(u"%s (SATA6G_%d: %s)", description, ToUnderlying(code) + 1, name);
  }
}

void RenameHardDriveBootOptions() {
  for (BootOption& option : BootOptions().options) {
    if (auto name = BootDeviceDisplayName(option.path, option.description)) {
      option.description = std::move(*name);
    }
  }
}

}  // namespace vorn::post
