#include "platform/uefi/acpi_tables.h"

#include "platform/uefi/protocol.h"

namespace vorn::uefi {

AcpiTables AcpiTables::Find() { return AcpiTables(Locate<EFI_ACPI_TABLE_PROTOCOL>()); }

Result<size_t> AcpiTables::Install(ByteSpan table) const {
  VORN_ASSERT(acpi_);
  size_t key = 0;
  TRY(acpi_->InstallAcpiTable(acpi_, table.data(), table.size(), &key));
  return key;
}

EFI_STATUS AcpiTables::Uninstall(size_t key) const {
  VORN_ASSERT(acpi_);
  return acpi_->UninstallAcpiTable(acpi_, key);
}

}  // namespace vorn::uefi
