// What an NVMe controller says of itself and its namespaces, for the board's drive lists.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/nvme.h"

namespace vorn::utilities {

struct NvmeDrive {
  std::string model;   // Without its trailing blanks.
  uint64_t bytes = 0;  // Of every active namespace together.
};

// Asks the controller for its identity and each namespace for its size.
Result<NvmeDrive> IdentifyNvmeDrive(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL& controller);

}  // namespace vorn::utilities
