// The firmware that a fuzzer's input runs on. Powering one on takes far longer than most inputs, so
// the process makes one at the first input and keeps it; each input puts it back as it found it.
#pragma once

#include "tests/firmware/firmware.h"

namespace vorn::test {

class InputFirmware : Pinned {
 public:
  InputFirmware();
  // Releases the globals, and forgets the variables written and the protocols looked for. A pool
  // block, an event or a protocol that is still there then fails the input.
  ~InputFirmware();

  Firmware& operator*() const { return firmware_; }
  Firmware* operator->() const { return &firmware_; }

 private:
  Firmware& firmware_;
  const Variables variables_;
  const size_t pool_blocks_;
  const size_t open_events_;
  const size_t installed_protocols_;
  const size_t lookups_;
};

}  // namespace vorn::test
