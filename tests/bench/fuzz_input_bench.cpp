// What the firmware costs a fuzzer's input: the kept one put back, against one powered on for it.
// Links: graphics
#include "tests/bench/bench.h"
#include "tests/firmware/input_firmware.h"
#include "tests/toolkit/images/picture_files.h"

namespace vorn::test {
namespace {

constexpr int kRuns = 5;
constexpr int kInputs = 200;
constexpr double kMostShare = 0.05;

template <typename OneFirmware>
double SecondsForInputs(const Bytes& file) {
  return BestSeconds(kRuns, [&file] {
    for (int input = 0; input < kInputs; ++input) {
      const OneFirmware firmware;
      VORN_ASSERT(graphics::DecodeBmpToBlt(file));
    }
  });
}

void Measure() {
  const Bytes file = BmpFile(3, 2, 24, Bytes(24, 1));
  // Before the kept firmware is made: there is one firmware at a time.
  const double powered_on = SecondsForInputs<Firmware>(file);
  const double kept = SecondsForInputs<InputFirmware>(file);
  ReportFigure("a fuzzer's input on the kept firmware, against one powered on for it",
               kept / powered_on, kMostShare);
}

}  // namespace
}  // namespace vorn::test

int main() { vorn::test::Measure(); }
