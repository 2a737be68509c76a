// Shows a busy page on the emulated processor, paints it again and again, and reports what that
// costs.
#include "platform/hardware/registers.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"
#include "tests/bench/bench_page.h"
#include "tests/machine/guests/report.h"
#include "tests/ports/idle_ports.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"

namespace vorn::guest {
namespace {

using namespace toolkit;

constexpr int kRuns = 10;
constexpr uint32_t kWidth = 1024;
// One pass for the deferred calls, one for rendering and painting, one for what that asked for.
constexpr int kSettlingPasses = 3;

uint32_t MicrosecondsSince(uint64_t start) {
  const uint64_t ticks = hardware::ReadTimeStampCounter() - start;
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(TicksToNanoseconds(ticks)).count());
}

// The shortest of some runs.
template <typename Work>
uint32_t BestMicroseconds(Work work) {
  uint32_t best = UINT32_MAX;
  for (int run = 0; run < kRuns; ++run) {
    const uint64_t start = hardware::ReadTimeStampCounter();
    work();
    best = std::min(best, MicrosecondsSince(start));
  }
  return best;
}

// From nothing to the page on the screen.
uint32_t ShowPage(CView& root) {
  const uint64_t start = hardware::ReadTimeStampCounter();
  test::BuildBenchPage(root);
  for (int pass = 0; pass < kSettlingPasses; ++pass) App().RunPass();
  return MicrosecondsSince(start);
}

EFI_STATUS Measure() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* const output = TRY(uefi::Require<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  for (uint32_t mode = 0; output->Mode->Info->HorizontalResolution != kWidth; ++mode) {
    TRY(output->SetMode(output, mode));
  }
  CDesktop& desktop = CDesktop::GetInstance();
  TRY(desktop.Open(*output));
  CView& root = desktop.GetView();
  ClockFrequency();  // Measuring it takes time of its own.

  const uint32_t first_showing = ShowPage(root);
  root.RemoveChildren();
  const uint32_t showing = ShowPage(root);

  const uint32_t painting = BestMicroseconds([&] {
    root.Invalidate();
    App().DispatchMessage(ApplicationMessage::kPaint);
  });
  Report(u"first shown in %d us, shown in %d us, painted in %d us", first_showing, showing,
         painting);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS Main(EFI_HANDLE /*image*/) {
  test::BindIdlePorts();  // The toolkit runs alone here.
  Report(u"measured: %r", Measure());
  for (;;) IgnoreError(uefi::Boot().Stall(1'000'000));
}

}  // namespace vorn::guest
