// Joins a fuzzer to libFuzzer. The seeds are put into the folder that VORN_FUZZ_CORPUS names.
#include <cstdlib>

#include "tests/fuzz/fuzzer.h"
#include "tests/ports/idle_ports.h"
#include "tools/common/tool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* corpus = std::getenv("VORN_FUZZ_CORPUS")) {
    int number = 0;
    vorn::test::BindIdlePorts();  // Seeds may be made by running the code under test.
    for (const vorn::Bytes& seed : vorn::test::FuzzSeeds()) {
      vorn::tools::WriteFile(std::filesystem::path(corpus) / ("seed-" + std::to_string(++number)),
                             seed);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An input that brings up a machine releases the globals when it is done, the bindings with them.
  vorn::test::BindIdlePorts();
  vorn::test::FuzzOne({data, size});
  return 0;
}
