// A thin wrapper over the firmware's installer of ACPI tables, which keeps its own copy of each.
#pragma once

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/uefi/abi/acpi.h"

namespace vorn::uefi {

class AcpiTables {
 public:
  AcpiTables() = default;
  explicit AcpiTables(EFI_ACPI_TABLE_PROTOCOL* acpi) : acpi_(acpi) {}
  // The firmware's installer, which may be missing.
  static AcpiTables Find();

  explicit operator bool() const { return acpi_ != nullptr; }

  // The key that takes the table out again.
  Result<size_t> Install(ByteSpan table) const;
  EFI_STATUS Uninstall(size_t key) const;

 private:
  EFI_ACPI_TABLE_PROTOCOL* acpi_ = nullptr;
};

}  // namespace vorn::uefi
