// What the board's processor answers that QEMU's does not: its signature, and its PCI express
// configuration window with the host bridge and its path to the memory controllers, the bridges
// in front of the storage controllers, and the SATA controllers behind them.
#pragma once

#include <array>
#include <map>

#include "board/common/config_space.h"
#include "board/common/register_device.h"

namespace vorn::board {

class ProcessorRegisters : public RegisterDevice {
 public:
  ProcessorRegisters();

  // The board's processor, as CPUID's extended features report it.
  static constexpr uint32_t kSignature = 0x00800F82;
  static constexpr uint32_t kPackageType = 2;

 protected:
  std::optional<uint64_t> Read(const RegisterAccess& access) override;
  bool Write(const RegisterAccess& access, uint64_t value) override;
  std::optional<CpuidResult> Cpuid(uint32_t leaf) override;

 private:
  ConfigSpace& AddFunction(uint8_t bus, uint8_t device, uint8_t function, uint32_t id,
                           uint32_t class_code);
  uint32_t ReadWord(uint64_t offset);
  void WriteWord(uint64_t offset, uint32_t value);

  std::map<uint64_t, ConfigSpace> functions_;  // By offset into the window.
  std::map<uint32_t, uint32_t> smn_;           // The system-management network's registers.
  uint32_t smn_index_ = 0;
};

}  // namespace vorn::board
