/*
 * Serves register and CPUID accesses from maps and logs each write in order. Time-stamp reads are
 * the exception: they follow the virtual clock, whatever was written there. Access widths are
 * ignored, so values are stored and returned whole.
 */
#include "tests/firmware/registers.h"

#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {

Registers::Registers()
    : BoardRegisterProtocol{uefi::Method<&Registers::OnRead>, uefi::Method<&Registers::OnWrite>,
                            uefi::Method<&Registers::OnCpuid>} {}

BOOLEAN Registers::OnRead(RegisterSpace space, uint64_t address, uint32_t, uint64_t* value) {
  // The time-stamp counter runs at 1 GHz.
  *value = space == RegisterSpace::kTimeStamp ? Firmware::Current().events().now().count()
                                              : at(space, address);
  return true;
}

BOOLEAN Registers::OnWrite(RegisterSpace space, uint64_t address, uint32_t, uint64_t value) {
  constexpr uint16_t kResetControlPort = 0xCF9;
  constexpr uint8_t kResetNow = 1 << 2;
  writes.push_back({space, address, value});
  at(space, address) = value;
  // Writing 0x06 resets, as 0x06 & 0x04 is not zero; 0x02 does not. Reset throws, so the write has
  // to be logged and stored before this point.
  if (space == RegisterSpace::kPort && address == kResetControlPort && (value & kResetNow)) {
    Firmware::Current().processor().Reset(EfiResetCold);
  }
  return true;
}

BOOLEAN Registers::OnCpuid(uint32_t leaf, uint32_t, CpuidResult* result) {
  *result = cpuid_leaves[leaf];
  return true;
}

}  // namespace vorn::test
