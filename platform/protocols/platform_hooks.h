// The platform's modules that setup and the boot path call at fixed points. Every one of them may
// be missing; the callers then carry on without.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/types.h"

namespace vorn {

// A reset that a platform module asked for while the POST ran.
struct PendingResetProtocol {
  static constexpr EFI_GUID kGuid = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

  uint8_t pending;
  uint8_t reset_type;
};
static_assert(sizeof(PendingResetProtocol) == 2);

// Where the other operating system's boot manager lies, when the platform wants it started.
struct [[gnu::packed]] OsBootManagerRecord {
  static constexpr uint8_t kLaunch = 1;
  static constexpr size_t kFolderLength = 64;

  uint8_t launch;
  uint8_t reserved;
  char16_t folder[kFolderLength];  // Under \EFI, zero-terminated.
};

struct PlatformSetupProtocol {
  static constexpr EFI_GUID kGuid = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;
  using Self = PlatformSetupProtocol;

  void (*reserved)();
  EFI_STATUS (*SetupEntry)();
  BOOLEAN (*IsOsBootManagerWanted)();
  void (*GetOsBootManager)(OsBootManagerRecord* record);
};

struct PlatformStartImageProtocol {
  static constexpr EFI_GUID kGuid = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

  EFI_STATUS (*BeforeStartImage)();
  EFI_STATUS (*AfterStartImage)();
};

// Copies tables into the legacy region below 1 MiB, where real-mode code finds them.
struct LegacyRegionTablesProtocol {
  static constexpr EFI_GUID kGuid = "01FA319E-C36C-4F19-9D9D-D0290DBEE928"_guid;
  using Self = LegacyRegionTablesProtocol;

  void (*reserved)();
  // The copy's address and the room it takes.
  EFI_STATUS (*CopyToLegacyRegion)(Self* self, const void* table, uint64_t size, uint64_t alignment,
                                   uint64_t* address, uint64_t* region_size);
};

struct LegacyRegionCopy {
  uint64_t address = 0;
  uint64_t size = 0;  // The room that it takes.
};

inline Result<LegacyRegionCopy> CopyToLegacyRegion(LegacyRegionTablesProtocol& platform,
                                                   ByteSpan table, uint64_t alignment) {
  LegacyRegionCopy copy;
  TRY(platform.CopyToLegacyRegion(&platform, table.data(), table.size(), alignment, &copy.address,
                                  &copy.size));
  return copy;
}

// What the platform knows of its TPM.
struct [[gnu::packed]] TpmInformationProtocol {
  static constexpr EFI_GUID kGuid = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

  uint8_t bytes[24];
  uint32_t capabilities;
};
static_assert(sizeof(TpmInformationProtocol) == 28);

}  // namespace vorn
