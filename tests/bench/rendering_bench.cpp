// What it costs to put a full page on the screen, and to do nothing.
// Links: toolkit_support
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tests/bench/bench.h"
#include "tests/bench/bench_page.h"
#include "tests/toolkit/support/running_toolkit.h"
#include "toolkit/core/timer.h"

namespace {

size_t heap_allocations = 0;

}  // namespace

// The sanitizers have their own, and there this program is only compiled.
#ifndef __SANITIZE_ADDRESS__
[[gnu::noinline]] void* operator new(size_t size) {
  ++heap_allocations;
  return std::malloc(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept { std::free(block); }
#endif

namespace vorn::test {
namespace {

using namespace toolkit;

constexpr int kRuns = 200;
// Composing each pixel once and copying it to the screen once, with a little to spare.
constexpr double kMostCopies = 2.5;

void Measure() {
  Firmware firmware;
  RunningToolkit screen;
  BuildBenchPage(screen.desktop());
  const Timer timer = CTimerManager::GetInstance().AddViewTimer(screen.desktop(), 1s);
  const std::vector<uint32_t> frame = screen.ScreenPixels();

  std::vector<uint32_t> copy(frame.size());
  // The two take turns, so that a busy moment of the machine falls on both alike.
  double copying = std::numeric_limits<double>::max();
  double painting = copying;
  for (int run = 0; run < kRuns; ++run) {
    copying = std::min(copying, BestSeconds(1, [&] {
                         std::memcpy(copy.data(), frame.data(), frame.size() * sizeof(uint32_t));
                         asm volatile("" : : "r"(copy.data()) : "memory");
                       }));
    painting = std::min(painting, BestSeconds(1, [&] {
                          screen.desktop().Invalidate();
                          App().DispatchMessage(ApplicationMessage::kPaint);
                        }));
  }
  ReportFigure("repainting a full page from its caches, in copies of the frame", painting / copying,
               kMostCopies);

  screen.Settle();
  firmware.display().drawn.clear();
  const auto allocations = [&] { return heap_allocations + firmware.pool().allocations_made(); };
  const size_t before = allocations();
  screen.RunPasses(5000);
  ReportFigure("allocations in 5000 idle passes", static_cast<double>(allocations() - before), 0);
  ReportFigure("rectangles painted in 5000 idle passes",
               static_cast<double>(firmware.display().drawn.size()), 0);
}

}  // namespace
}  // namespace vorn::test

int main() { vorn::test::Measure(); }
