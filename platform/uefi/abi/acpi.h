// ACPI tables that a driver adds, and the protocol that takes them.
#pragma once

#include "platform/uefi/abi/types.h"

struct [[gnu::packed]] EFI_ACPI_DESCRIPTION_HEADER {
  char Signature[4];
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  char OemId[6];
  char OemTableId[8];
  uint32_t OemRevision;
  char CreatorId[4];
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

// Tells the operating system where the boot logo is, so that it can keep showing it.
struct [[gnu::packed]] BgrtTable {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint16_t Version;
  uint8_t Status;     // Bit 0: the logo is still displayed.
  uint8_t ImageType;  // 0: BMP.
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
static_assert(sizeof(BgrtTable) == 56);

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"_guid;
  using Self = EFI_ACPI_TABLE_PROTOCOL;

  EFI_STATUS (*InstallAcpiTable)(Self* This, const void* AcpiTableBuffer,
                                 size_t AcpiTableBufferSize, size_t* TableKey);
  EFI_STATUS (*UninstallAcpiTable)(Self* This, size_t TableKey);
};
