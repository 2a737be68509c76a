#include "platform/uefi/services.h"

#include <algorithm>
#include <span>

namespace vorn::uefi {
namespace {

// Not a Global: making one needs the pool, which is reached through this table.
constinit EFI_SYSTEM_TABLE* system_table = nullptr;
constinit EFI_HANDLE image_handle = nullptr;

}  // namespace

void UseSystemTable(EFI_SYSTEM_TABLE& table) { system_table = &table; }

EFI_SYSTEM_TABLE& SystemTable() { return *system_table; }

void UseImageHandle(EFI_HANDLE image) { image_handle = image; }

EFI_HANDLE ImageHandle() { return image_handle; }

void* FindConfigurationTable(const EFI_GUID& guid) {
  const std::span tables(SystemTable().ConfigurationTable, SystemTable().NumberOfTableEntries);
  const auto found = std::ranges::find(tables, guid, &EFI_CONFIGURATION_TABLE::VendorGuid);
  return found == tables.end() ? nullptr : found->VendorTable;
}

// A wait that the firmware cuts short only hurries the caller.
void Stall(std::chrono::microseconds duration) { IgnoreError(Boot().Stall(duration.count())); }

Result<EFI_TIME> GetTime() {
  EFI_TIME time{};
  TRY(Runtime().GetTime(&time, nullptr));
  return time;
}

EFI_STATUS SetTime(const EFI_TIME& time) { return Runtime().SetTime(&time); }

Result<EFI_TIME> GetWakeupTime() {
  BOOLEAN enabled = false;
  BOOLEAN pending = false;
  EFI_TIME time{};
  TRY(Runtime().GetWakeupTime(&enabled, &pending, &time));
  return time;
}

EFI_STATUS SetWakeupTime(const EFI_TIME& time) { return Runtime().SetWakeupTime(true, &time); }

void ResetSystem(EFI_RESET_TYPE type) { Runtime().ResetSystem(type, EFI_SUCCESS, 0, nullptr); }

Result<uint32_t> Crc32(ByteSpan bytes) {
  uint32_t crc = 0;
  TRY(Boot().CalculateCrc32(bytes.data(), bytes.size(), &crc));
  return crc;
}

void SealTable(EFI_TABLE_HEADER& header) {
  header.CRC32 = 0;
  // A table whose CRC the firmware will not compute is left with 0.
  header.CRC32 = Crc32({reinterpret_cast<const uint8_t*>(&header), header.HeaderSize}).ValueOr(0);
}

void EnterApplicationTpl() {
  Boot().RaiseTPL(TPL_HIGH_LEVEL);
  Boot().RestoreTPL(TPL_APPLICATION);
}

// The only way to learn the current level is to raise it to the top.
RaisedTpl::RaisedTpl(EFI_TPL level) : earlier_(Boot().RaiseTPL(TPL_HIGH_LEVEL)) {
  Boot().RestoreTPL(std::max(level, earlier_));
}

ApplicationTpl::ApplicationTpl() : earlier_(Boot().RaiseTPL(TPL_HIGH_LEVEL)) {
  Boot().RestoreTPL(TPL_APPLICATION);
}

}  // namespace vorn::uefi
