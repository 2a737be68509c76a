// What it costs to put a full page on the screen, and to do nothing.
// Links: toolkit_support
#include <cstdlib>
#include <cstring>

#include "tests/bench/bench.h"
#include "tests/toolkit/support/running_toolkit.h"
#include "toolkit/core/timer.h"
#include "toolkit/text/text_element.h"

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

constexpr int kRuns = 60;

void AddText(CView& parent, int32_t x, std::u16string_view words) {
  CTextElement& text = Create<CTextElement>(parent);
  text.view().SetPosition({x, 8});
  text.view().SetSize(340, 20);
  text.view().SetForeground(0xFFE8EEF4);
  text.style().font_size = 16;
  text.SetText(words);
}

// A backdrop, two translucent panels, and in each a column of translucent rows of text.
void BuildPage(RunningToolkit& screen) {
  CView& page = screen.AddBox(screen.desktop(), {0, 0}, 1024, 768, 0xFF0E141B);
  for (const auto& [x, width] : {std::pair{16, 720}, {752, 256}}) {
    CView& panel = screen.AddBox(page, {x, 16}, width, 736, 0xE017212C);
    panel.SetClip(true);
    for (int32_t y = 8; y < panel.GetHeight(); y += 40) {
      CView& row = screen.AddBox(panel, {8, y}, width - 16, 36, 0x33FFFFFF);
      AddText(row, 8, u"Processor Power Management Configuration");
      AddText(row, 400, u"Enabled, with 4096 MB reserved");
    }
  }
}

void Measure() {
  Firmware firmware;
  RunningToolkit screen;
  BuildPage(screen);
  const Timer timer = CTimerManager::GetInstance().AddViewTimer(screen.desktop(), 1s);
  const std::vector<uint32_t> frame = screen.ScreenPixels();

  std::vector<uint32_t> copy(frame.size());
  const double copying = BestSeconds(kRuns, [&] {
    std::memcpy(copy.data(), frame.data(), frame.size() * sizeof(uint32_t));
    asm volatile("" : : "r"(copy.data()) : "memory");
  });
  const double painting = BestSeconds(kRuns, [&] {
    screen.desktop().Invalidate();
    App().DispatchMessage(ApplicationMessage::kPaint);
  });
  ReportFigure("repainting a full page from its caches, in copies of the frame", painting / copying,
               8);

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
