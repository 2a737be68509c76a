#include "board/legacy_bios/legacy_bios.h"

#include <algorithm>
#include <array>

#include "board/boot_manager/disk_options.h"
#include "board/common/register_device.h"
#include "platform/base/byte_writer.h"
#include "platform/base/global.h"
#include "platform/base/text.h"
#include "platform/protocols/legacy_bios.h"
#include "platform/protocols/order_variables.h"
#include "platform/uefi/method.h"

namespace vorn::board {
namespace {

struct Drive {
  uint8_t bbs_index;
  BbsDeviceType type;
  uint16_t sata_port;
  std::string_view description;  // Empty for a drive that does not name itself.
};

constexpr auto kDrives = std::to_array<Drive>({
    {3, BbsDeviceType::kHardDisk, 0, "P0: Norvik HD2000"},
    {4, BbsDeviceType::kHardDisk, 1, "P1: Norvik HD4000"},
    {5, BbsDeviceType::kHardDisk, 2, ""},
    {6, BbsDeviceType::kCdRom, 3, "P3: Lumen DVD-RW"},
});

constexpr std::pair<BbsDeviceType, std::string_view> kGroups[] = {
    {BbsDeviceType::kHardDisk, "Hard Drive"},
    {BbsDeviceType::kCdRom, "CD/DVD Drive"},
};

constexpr size_t kTableSize = 8;
constexpr uint16_t kTextSegment = 0xE800;
constexpr uint64_t kTextAddress = kTextSegment * 16;

uefi::DevicePath PathOf(const Drive& drive) {
  const SataNodeData port{.HBAPortNumber = drive.sata_port, .PortMultiplierPortNumber = 0xFFFF};
  return uefi::DevicePath()
      .With(DevicePathKind::kHardwareVendor, AsBytes(kBoardGuid))
      .With(DevicePathKind::kSata, AsBytes(port));
}

// It also plays the memory below 1 MiB in which the drives' descriptions lie.
class LegacyBios final : public EFI_LEGACY_BIOS_PROTOCOL, RegisterDevice {
 public:
  LegacyBios() : EFI_LEGACY_BIOS_PROTOCOL{} {
    LegacyBoot = uefi::Method<&LegacyBios::TryNextDevice>;
    GetBbsInfo = uefi::Method<&LegacyBios::GiveTables>;
    table_.fill({.priority = BbsEntry::kIgnore});
  }

  EFI_STATUS Start() {
    for (size_t i = 0; i < kDrives.size(); ++i) TRY(AddDrive(kDrives[i], paths_[i]));
    TRY(Attach());
    installations_.push_back(TRY(uefi::Install<EFI_LEGACY_BIOS_PROTOCOL>(*this)));
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS AddDrive(const Drive& drive, uefi::DevicePath& path) {
    path = PathOf(drive);
    installations_.push_back(TRY(uefi::Install(*path.get())));
    BbsEntry& entry = table_[drive.bbs_index];
    entry = {.priority = BbsEntry::kUnprioritized,
             .device_type = drive.type,
             .handle = installations_.back().handle()};
    if (!drive.description.empty()) {
      entry.description_segment = kTextSegment;
      entry.description_offset = static_cast<uint16_t>(texts_.size());
      texts_.WriteAsciiString(drive.description);
    }
    return EFI_SUCCESS;
  }

  std::optional<uint64_t> Read(const RegisterAccess& access) override {
    if (access.space != RegisterSpace::kMemory || access.width != 1) return std::nullopt;
    const auto byte = ByteReader(texts_.bytes()).ReadAt<uint8_t>(access.address - kTextAddress);
    return byte ? std::optional<uint64_t>(*byte) : std::nullopt;
  }

  EFI_STATUS GiveTables(uint16_t* hdd_count, LegacyHddInfo** hdd_info, uint16_t* bbs_count,
                        BbsEntry** bbs_table) {
    *hdd_count = 0;
    *hdd_info = nullptr;
    *bbs_count = kTableSize;
    *bbs_table = table_.data();
    return EFI_SUCCESS;
  }

  // A device that has failed goes to the back of the queue.
  EFI_STATUS TryNextDevice(const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, const void*) {
    const auto next = std::ranges::min_element(
        table_, {}, [](const BbsEntry& entry) -> uint16_t { return entry.priority; });
    if (next->priority >= BbsEntry::kDoNotBoot) return EFI_NOT_FOUND;
    next->priority = BbsEntry::kLowestPriority;
    attempts_.push_back(static_cast<uint8_t>(next - table_.begin()));
    TRY(uefi::SetVariable(kLegacyAttemptsVariable, uefi::kVolatileRunTime, attempts_));
    return EFI_DEVICE_ERROR;
  }

  std::array<BbsEntry, kTableSize> table_;
  std::array<uefi::DevicePath, kDrives.size()> paths_;
  ByteWriter texts_;
  Bytes attempts_;
  std::vector<uefi::Installation> installations_;
};

EFI_STATUS CreateGroups() {
  std::vector<LegacyOrderGroup> groups;
  for (const auto& [type, name] : kGroups) {
    groups.push_back({.bbs_type = ToUnderlying(type)});
    for (const Drive& drive : kDrives) {
      if (drive.type == type) groups.back().entries.push_back(drive.bbs_index);
    }
    ByteWriter node;
    node.Write(BbsNodeData{.device_type = type}).WriteAsciiString(name);
    TRY(AddOption(Widen(name), uefi::DevicePath().With(DevicePathKind::kBbs, node.bytes())));
  }
  return uefi::SetVariable(kLegacyDevOrderVariable, uefi::kPersistentRunTime,
                           BuildLegacyDevOrder(groups));
}

}  // namespace

EFI_STATUS StartLegacyBios(EFI_HANDLE) {
  if (!uefi::VariableExists(kLegacySupportVariable)) return EFI_UNSUPPORTED;
  TRY(Global<LegacyBios>().Start());
  return uefi::VariableExists(kLegacyDevOrderVariable) ? EFI_SUCCESS : CreateGroups();
}

}  // namespace vorn::board
