// The last phase of the POST: BootNext, the options of BootOrder, and what to do when none boots.
#pragma once

#include <span>

#include "platform/uefi/abi/types.h"

namespace vorn::engine {

class BootPhase {
 public:
  enum class Outcome { kEnterSetup, kFastBootOver };

  // It keeps `result`, the status that the POST flow would return, up to date.
  explicit BootPhase(EFI_STATUS& result) : result_(result) {}

  // Returns when nothing has booted. It may be run again after setup.
  Outcome Run();

 private:
  enum class PassEnd { kExhausted, kTryAgain, kSetupAsked, kFastBootOver };

  PassEnd RunPass(std::span<const uint16_t> options);
  // False when the boot flow gives up before a key asks for setup.
  bool WaitForSetupKey();
  bool FallbackAsksToRetry();

  EFI_STATUS& result_;
  bool has_launched_ = false;
};

}  // namespace vorn::engine
