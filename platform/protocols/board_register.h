// Lets a board stand in for registers that the machine underneath does not have. Any number of
// drivers may install one; the newest that answers for an address has it, and an address that none
// answers for goes to the real hardware.
#pragma once

#include "platform/uefi/abi/types.h"

enum class RegisterSpace : uint32_t { kPort, kMemory, kMsr, kTimeStamp };

struct CpuidResult {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};

// Each function returns whether it took the access. Widths are in bytes.
struct BoardRegisterProtocol {
  static constexpr EFI_GUID kGuid = "5D0F6A52-7C1B-4E39-9B64-2A81C3E7D415"_guid;
  using Self = BoardRegisterProtocol;

  BOOLEAN (*Read)(Self* self, RegisterSpace space, uint64_t address, uint32_t width,
                  uint64_t* value);
  BOOLEAN (*Write)(Self* self, RegisterSpace space, uint64_t address, uint32_t width,
                   uint64_t value);
  BOOLEAN (*Cpuid)(Self* self, uint32_t leaf, uint32_t subleaf, CpuidResult* result);
};
