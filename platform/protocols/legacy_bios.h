// The compatibility support module: its table of legacy boot devices, and its boot.
#pragma once

#include <cstddef>
#include <span>

#include "platform/base/result.h"
#include "platform/uefi/abi/device_path.h"

enum class BbsDeviceType : uint16_t {
  kFloppy = 1,
  kHardDisk = 2,
  kCdRom = 3,
  kPcmcia = 4,
  kUsb = 5,
  kNetwork = 6,
  kBootEntryVector = 0x80,
};

// A zero-terminated ASCII description follows.
struct [[gnu::packed]] BbsNodeData {
  BbsDeviceType device_type;
  uint16_t status_flags;
};

// The platform's own node for a drive that only the legacy BIOS drives.
inline constexpr auto kLegacyDriveNode = DevicePathKind{0x0509};
struct [[gnu::packed]] LegacyDriveNodeData {
  uint8_t bus;
  uint8_t device;
  uint8_t function;
  uint8_t drive_number;

  constexpr bool operator==(const LegacyDriveNodeData&) const = default;
};

struct [[gnu::packed]] BbsEntry {
  // Lower priorities are places in the boot order.
  static constexpr uint16_t kDoNotBoot = 0xFFFC;
  static constexpr uint16_t kLowestPriority = 0xFFFD;
  static constexpr uint16_t kUnprioritized = 0xFFFE;
  static constexpr uint16_t kIgnore = 0xFFFF;

  uint16_t priority;
  uint32_t bus;
  uint32_t device;
  uint32_t function;
  uint8_t reserved14[6];
  BbsDeviceType device_type;
  uint8_t reserved22[6];
  uint16_t description_offset;  // A real-mode pointer to ASCII text.
  uint16_t description_segment;
  uint8_t reserved32[20];
  uint8_t drive_number;
  uint8_t reserved53[8];
  EFI_HANDLE handle;
};
static_assert(offsetof(BbsEntry, handle) == 61 && sizeof(BbsEntry) == 69);

// One IDE channel.
struct [[gnu::packed]] LegacyHddInfo {
  uint8_t reserved[21];
  uint16_t identify[2][256];  // Master and slave.
};
static_assert(sizeof(LegacyHddInfo) == 1045);

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"_guid;
  using Self = EFI_LEGACY_BIOS_PROTOCOL;

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  // Tries the devices by their priorities, and returns if none boots.
  EFI_STATUS (*LegacyBoot)(Self* This, const EFI_DEVICE_PATH_PROTOCOL* BootOption,
                           uint32_t LoadOptionsSize, const void* LoadOptions);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS (*GetBbsInfo)(Self* This, uint16_t* HddCount, LegacyHddInfo** HddInfo,
                           uint16_t* BbsCount, BbsEntry** BbsTable);
  void* ShadowAllLegacyOproms;
  void* PrepareToBootEfi;
  void* GetLegacyRegion;
  void* CopyLegacyRegion;
  void* BootUnconventionalDevice;
};

namespace vorn {

// Both tables are the legacy BIOS's own; each is empty when it gives none.
struct BbsTables {
  std::span<const LegacyHddInfo> channels;
  std::span<BbsEntry> devices;
};

inline Result<BbsTables> ReadBbsTables(EFI_LEGACY_BIOS_PROTOCOL& bios) {
  uint16_t channel_count = 0;
  uint16_t device_count = 0;
  LegacyHddInfo* channels = nullptr;
  BbsEntry* devices = nullptr;
  TRY(bios.GetBbsInfo(&bios, &channel_count, &channels, &device_count, &devices));
  BbsTables tables;
  if (channels) tables.channels = {channels, channel_count};
  if (devices) tables.devices = {devices, device_count};
  return tables;
}

// A null option boots by the priorities alone. It returns only when nothing booted.
inline EFI_STATUS BootLegacy(EFI_LEGACY_BIOS_PROTOCOL& bios,
                             const EFI_DEVICE_PATH_PROTOCOL* option) {
  return bios.LegacyBoot(&bios, option, 0, nullptr);
}

}  // namespace vorn
