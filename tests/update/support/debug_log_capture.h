// Collects what the network client logs, through a status-code protocol of the test's own.
#pragma once

#include <string>

#include "platform/uefi/status_code.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {

class DebugLogCapture : Pinned {
 public:
  explicit DebugLogCapture(Firmware& firmware);
  ~DebugLogCapture();

  const std::string& text() const;

 private:
  EFI_STATUS_CODE_PROTOCOL protocol_;
};

}  // namespace vorn::test
