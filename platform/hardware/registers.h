// Ports, memory-mapped registers, MSRs, CPUID and the time-stamp counter. No other code touches
// them, so a BoardRegisterProtocol sees every access.
#pragma once

#include <concepts>

#include "platform/protocols/board_register.h"

namespace vorn::hardware {

uint64_t Read(RegisterSpace space, uint64_t address, uint32_t width);
void Write(RegisterSpace space, uint64_t address, uint32_t width, uint64_t value);

template <std::unsigned_integral T = uint8_t>
T ReadPort(uint16_t port) {
  return static_cast<T>(Read(RegisterSpace::kPort, port, sizeof(T)));
}

template <std::unsigned_integral T = uint8_t>
void WritePort(uint16_t port, std::type_identity_t<T> value) {
  Write(RegisterSpace::kPort, port, sizeof(T), value);
}

template <std::unsigned_integral T>
T ReadMemory(uint64_t address) {
  return static_cast<T>(Read(RegisterSpace::kMemory, address, sizeof(T)));
}

template <std::unsigned_integral T>
void WriteMemory(uint64_t address, std::type_identity_t<T> value) {
  Write(RegisterSpace::kMemory, address, sizeof(T), value);
}

inline uint64_t ReadMsr(uint32_t index) {
  return Read(RegisterSpace::kMsr, index, sizeof(uint64_t));
}

inline void WriteMsr(uint32_t index, uint64_t value) {
  Write(RegisterSpace::kMsr, index, sizeof(uint64_t), value);
}

inline uint64_t ReadTimeStampCounter() {
  return Read(RegisterSpace::kTimeStamp, 0, sizeof(uint64_t));
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);

// Stops the machine for good.
[[noreturn]] void Halt();

}  // namespace vorn::hardware
