// The firmware's service tables, and the smallest of its services.
#pragma once

#include <chrono>

#include "platform/base/bytes.h"
#include "platform/base/result.h"
#include "platform/base/scope.h"
#include "platform/uefi/abi/tables.h"

namespace vorn::uefi {

// Must come before anything else in this namespace.
void UseSystemTable(EFI_SYSTEM_TABLE& table);

EFI_SYSTEM_TABLE& SystemTable();
inline EFI_BOOT_SERVICES& Boot() { return *SystemTable().BootServices; }
inline EFI_RUNTIME_SERVICES& Runtime() { return *SystemTable().RuntimeServices; }

// The handle of the running image.
void UseImageHandle(EFI_HANDLE image);
EFI_HANDLE ImageHandle();

// Null when the firmware publishes no such table.
void* FindConfigurationTable(const EFI_GUID& guid);

void Stall(std::chrono::microseconds duration);
Result<EFI_TIME> GetTime();
EFI_STATUS SetTime(const EFI_TIME& time);
// The time the machine is set to wake at, whether or not the alarm is armed.
Result<EFI_TIME> GetWakeupTime();
// Arms the alarm for that time.
EFI_STATUS SetWakeupTime(const EFI_TIME& time);
void ResetSystem(EFI_RESET_TYPE type);

// The firmware refuses only an empty span.
Result<uint32_t> Crc32(ByteSpan bytes);
// Sets the CRC that a firmware table keeps over its header's HeaderSize bytes.
void SealTable(EFI_TABLE_HEADER& header);

// Drops to TPL_APPLICATION for good, so that every notify function still waiting runs now.
void EnterApplicationTpl();

// Keeps notify functions of that level and below away for as long as it lives.
class [[nodiscard]] RaisedTpl : Pinned {
 public:
  explicit RaisedTpl(EFI_TPL level);
  ~RaisedTpl() { Boot().RestoreTPL(earlier_); }

 private:
  EFI_TPL earlier_;
};

// Runs a scope at TPL_APPLICATION, whatever level the caller was at.
class [[nodiscard]] ApplicationTpl : Pinned {
 public:
  ApplicationTpl();
  ~ApplicationTpl() { Boot().RaiseTPL(earlier_); }

 private:
  EFI_TPL earlier_;
};

}  // namespace vorn::uefi
