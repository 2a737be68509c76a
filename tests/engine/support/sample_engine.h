// The engine on a host firmware of its own, for programs that are no tests: fuzzers and
// benchmarks. There is no board, and the setup data lists only the engine's own variables.
#pragma once

#include "tests/firmware/firmware.h"

namespace vorn::test {

// Gives the engine setup data that lists only its own variables. They are globals: after a
// ReleaseGlobals, this is needed again.
void UseSampleSetupData();

// The variables that survive a reset, as they are now.
std::vector<Variables::Stored> NonVolatileVariables(const Variables& variables);

class SampleEngine : Pinned {
 public:
  SampleEngine();

  Firmware& firmware() { return firmware_; }

  std::vector<Variables::Stored> NonVolatileVariables() {
    return test::NonVolatileVariables(firmware_.variables());
  }

 private:
  Firmware firmware_;
};

}  // namespace vorn::test
