#include "platform/hardware/registers.h"

#include <algorithm>

#include "platform/base/global.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::hardware {
namespace {

// The board's stand-ins, kept in a list because the time-stamp counter is read all the time.
class StandIns {
 public:
  StandIns()
      : arrival_(uefi::Event::OnProtocol(BoardRegisterProtocol::kGuid,
                                         uefi::SetFlagCallback(stale_), TPL_NOTIFY)
                     .ValueOr({})) {}

  template <typename Access>
  bool Take(Access access) {
    if (stale_) Refresh();
    return std::any_of(boards_.rbegin(), boards_.rend(), access);
  }

 private:
  void Refresh() {
    stale_ = false;
    boards_.clear();
    for (const EFI_HANDLE handle : uefi::HandlesWith<BoardRegisterProtocol>()) {
      boards_.push_back(uefi::ProtocolOn<BoardRegisterProtocol>(handle));
    }
  }

  volatile bool stale_ = true;
  uefi::Event arrival_;
  std::vector<BoardRegisterProtocol*> boards_;
};

template <typename T>
T ReadReal(RegisterSpace space, uint64_t address) {
  if (space == RegisterSpace::kMemory) return *reinterpret_cast<volatile T*>(address);
  T value = 0;
  if constexpr (sizeof(T) < sizeof(uint64_t)) {
    asm volatile("in %1, %0" : "=a"(value) : "d"(static_cast<uint16_t>(address)));
  } else if (space == RegisterSpace::kTimeStamp) {
    value = __builtin_ia32_rdtsc();
  } else {
    uint32_t low = 0;
    uint32_t high = 0;
    asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(static_cast<uint32_t>(address)));
    value = uint64_t{high} << 32 | low;
  }
  return value;
}

template <typename T>
void WriteReal(RegisterSpace space, uint64_t address, T value) {
  if (space == RegisterSpace::kMemory) {
    *reinterpret_cast<volatile T*>(address) = value;
  } else if constexpr (sizeof(T) < sizeof(uint64_t)) {
    asm volatile("out %0, %1" : : "a"(value), "d"(static_cast<uint16_t>(address)));
  } else {
    asm volatile("wrmsr"
                 :
                 : "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32)),
                   "c"(static_cast<uint32_t>(address)));
  }
}

}  // namespace

uint64_t Read(RegisterSpace space, uint64_t address, uint32_t width) {
  uint64_t value = 0;
  const auto read = [&](BoardRegisterProtocol* board) {
    return board->Read(board, space, address, width, &value);
  };
  if (Global<StandIns>().Take(read)) return value;

  switch (width) {
    case sizeof(uint8_t): return ReadReal<uint8_t>(space, address);
    case sizeof(uint16_t): return ReadReal<uint16_t>(space, address);
    case sizeof(uint32_t): return ReadReal<uint32_t>(space, address);
    default: return ReadReal<uint64_t>(space, address);
  }
}

void Write(RegisterSpace space, uint64_t address, uint32_t width, uint64_t value) {
  const auto write = [&](BoardRegisterProtocol* board) {
    return board->Write(board, space, address, width, value);
  };
  if (Global<StandIns>().Take(write)) return;

  switch (width) {
    case sizeof(uint8_t): return WriteReal(space, address, static_cast<uint8_t>(value));
    case sizeof(uint16_t): return WriteReal(space, address, static_cast<uint16_t>(value));
    case sizeof(uint32_t): return WriteReal(space, address, static_cast<uint32_t>(value));
    default: return WriteReal(space, address, value);
  }
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result{};
  const auto ask = [&](BoardRegisterProtocol* board) {
    return board->Cpuid(board, leaf, subleaf, &result);
  };
  if (!Global<StandIns>().Take(ask)) {
    asm volatile("cpuid"
                 : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx)
                 : "a"(leaf), "c"(subleaf));
  }
  return result;
}

void Halt() {
  // The watchdog would turn the stop into a restart.
  IgnoreError(uefi::Boot().SetWatchdogTimer(0, 0, 0, nullptr));
  for (;;) uefi::Stall(std::chrono::seconds(1));
}

}  // namespace vorn::hardware
