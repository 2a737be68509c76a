// The hand-off blocks that the early firmware leaves for the drivers.
#pragma once

#include "platform/uefi/abi/types.h"

inline constexpr EFI_GUID EFI_HOB_LIST_GUID = "7739F24C-93D7-11D4-9A3A-0090273FC14D"_guid;

enum EFI_HOB_TYPE : uint16_t {
  EFI_HOB_TYPE_HANDOFF = 0x0001,
  EFI_HOB_TYPE_GUID_EXTENSION = 0x0004,
  EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B,
  EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF,
};

enum EFI_BOOT_MODE : uint32_t {
  BOOT_WITH_FULL_CONFIGURATION = 0x00,
  BOOT_WITH_DEFAULT_SETTINGS = 0x04,
  BOOT_ON_S4_RESUME = 0x05,
  BOOT_ON_FLASH_UPDATE = 0x12,
  BOOT_IN_RECOVERY_MODE = 0x20,
};

struct EFI_HOB_GENERIC_HEADER {
  EFI_HOB_TYPE HobType;
  uint16_t HobLength;
  uint32_t Reserved;
};

struct EFI_HOB_HANDOFF_INFO_TABLE {
  EFI_HOB_GENERIC_HEADER Header;
  uint32_t Version;
  EFI_BOOT_MODE BootMode;
  EFI_PHYSICAL_ADDRESS MemoryBounds[4];
  EFI_PHYSICAL_ADDRESS EfiEndOfHobList;
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

// A capsule that the early firmware kept in memory across the reset that delivered it.
struct EFI_HOB_UEFI_CAPSULE {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_PHYSICAL_ADDRESS BaseAddress;
  uint64_t Length;
};
static_assert(sizeof(EFI_HOB_UEFI_CAPSULE) == 24);
