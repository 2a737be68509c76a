// A base for models of hardware that QEMU lacks. A device overrides what it answers.
#pragma once

#include <optional>

#include "platform/base/scope.h"
#include "platform/protocols/board_register.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {

struct RegisterAccess {
  RegisterSpace space;
  uint64_t address;
  uint32_t width;
};

class RegisterDevice : Pinned {
 public:
  virtual ~RegisterDevice() = default;

  // From now on the setup driver's accesses come here first.
  EFI_STATUS Attach();

 protected:
  // Nothing, or false, leaves the access to the next device and at last to the machine.
  virtual std::optional<uint64_t> Read(const RegisterAccess&) { return std::nullopt; }
  virtual bool Write(const RegisterAccess&, uint64_t /*value*/) { return false; }
  virtual std::optional<CpuidResult> Cpuid(uint32_t /*leaf*/) { return std::nullopt; }

 private:
  struct Interface : BoardRegisterProtocol {
    RegisterDevice* device;
  };

  static RegisterDevice& DeviceOf(BoardRegisterProtocol* self) {
    return *static_cast<Interface*>(self)->device;
  }

  Interface interface_{};
  uefi::Installation installation_;
};

}  // namespace vorn::board
