// The engine on a host firmware of its own, for programs that are no tests: fuzzers and
// benchmarks. There is no board, and the setup data lists only the engine's own variables.
#pragma once

#include "tests/firmware/firmware.h"

namespace vorn::test {

class SampleEngine : Pinned {
 public:
  SampleEngine();

  Firmware& firmware() { return firmware_; }

  // The variables that survive a reset, as they are now.
  std::vector<Variables::Stored> NonVolatileVariables();

 private:
  Firmware firmware_;
};

}  // namespace vorn::test
