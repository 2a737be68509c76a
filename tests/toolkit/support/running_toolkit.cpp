/*
 * Stands in for the user by driving the main loop by hand: keys go in through the machine's
 * keyboard, pointer reports through a queue, and counted passes carry their effect to the display.
 * The constructor binds the ports, opens the desktop and gives the application a pointer source,
 * keeping a pointer to that source's queue. Moves, clicks, drags and wheel turns all come down to
 * single pointer reports, each settled before the next. Whatever reads the display settles first
 * too, so a test sees the finished frame.
 */
#include "tests/toolkit/support/running_toolkit.h"

#include <algorithm>

#include "tests/firmware/screenshot.h"
#include "tests/ports/idle_ports.h"
#include "toolkit/core/animation.h"
#include "toolkit/core/desktop.h"
#include "toolkit/ports.h"

namespace vorn::test {
namespace {

using toolkit::App;
using toolkit::CView;

constexpr Duration kFrame = 10ms;

struct KeyMeaning {
  KeyRecord key;
  KeyAction action;
};

// Read both ways: the engine hook turns a key into its action, and PressKey(KeyAction) finds the
// key for an action. Digits and letters have no row.
constexpr KeyMeaning kKeys[] = {
    {ScanKey(SCAN_LEFT), KeyAction::kLeft},
    {ScanKey(SCAN_RIGHT), KeyAction::kRight},
    {ScanKey(SCAN_UP), KeyAction::kUp},
    {ScanKey(SCAN_DOWN), KeyAction::kDown},
    {ScanKey(SCAN_PAGE_UP), KeyAction::kPageUp},
    {ScanKey(SCAN_PAGE_DOWN), KeyAction::kPageDown},
    {ScanKey(SCAN_HOME), KeyAction::kHome},
    {ScanKey(SCAN_END), KeyAction::kEnd},
    {kEscapeKey, KeyAction::kEscape},
    {kEnterKey, KeyAction::kEnter},
    {CharacterKey(CHAR_TAB), KeyAction::kTab},
    {CharacterKey(CHAR_BACKSPACE), KeyAction::kBackspace},
    {CharacterKey(u'+'), KeyAction::kPlus},
    {CharacterKey(u'-'), KeyAction::kMinus},
    {CharacterKey(u' '), KeyAction::kSpace},
};

class UsualKeys : public IdleEngine {
 public:
  KeyAction RunKeyActionHook(const KeyRecord& key) override {
    for (const KeyMeaning& known : kKeys) {
      if (known.key.scan_code == key.scan_code && known.key.character == key.character) {
        return known.action;
      }
    }
    // Comes after the table, so that u'+' stays kPlus instead of counting as a letter. A key with
    // a scan code alone, such as F4, ends as kNone.
    if (key.character >= u'0' && key.character <= u'9') return KeyAction::kDigit;
    return key.character > u' ' ? KeyAction::kLetter : KeyAction::kNone;
  }
};

}  // namespace

class RunningToolkit::ScriptedSource : public toolkit::CPointerSource {
 public:
  Result<toolkit::PointerState> ReadState() override {
    // An empty queue means no news from the pointer, not a failure.
    if (reports.empty()) return EFI_NOT_READY;
    const toolkit::PointerState state = reports.front();
    reports.pop_front();
    return state;
  }

  std::deque<toolkit::PointerState> reports;
};

RunningToolkit::RunningToolkit() {
  BindIdlePorts();
  // Bound last, over the idle ports, so that this is the engine that gives keys their meaning.
  BindPort<toolkit::EnginePort, UsualKeys>();
  VORN_ASSERT(!IsError(toolkit::CDesktop::GetInstance().Open(machine_.display())));
  auto source = std::make_unique<ScriptedSource>();
  // Taken before the move, as the application owns the source afterwards. It is good only while
  // the application keeps that source.
  reports_ = &source->reports;
  App().SetPointerSource(std::move(source));
}

CView& RunningToolkit::desktop() { return toolkit::CDesktop::GetInstance().GetView(); }

CView& RunningToolkit::AddBox(CView& parent, Position at, int32_t width, int32_t height,
                              graphics::Color color) {
  CView& box = parent.AddChild();
  box.SetPosition(at);
  box.SetSize(width, height);
  box.SetBackground(color);
  return box;
}

void RunningToolkit::RunPasses(int count) {
  while (count-- > 0) App().RunPass();
}

void RunningToolkit::Settle() {
  // One pass each for the deferred calls, the rendering, and what the rendering asks for.
  const ScopedValue quick(machine_.processor().poll_time, 1us);
  RunPasses(3);
}

void RunningToolkit::Advance(Duration time) {
  {
    const ScopedValue quick(machine_.processor().poll_time, 1us);
    // The last slice is whatever is left: 25 ms goes as 10, 10 and 5, with one pass after each. A
    // time of zero only settles.
    for (; time > Duration::zero(); time -= kFrame) {
      machine_.Advance(std::min(time, kFrame));
      RunPasses(1);
    }
  }
  Settle();
}

void RunningToolkit::PressKey(const KeyRecord& key) {
  const size_t unread = machine_.keyboard().unread();
  if (unread == 0) {
    machine_.keyboard().PressAtOnce(key);
  } else {
    App().DispatchKey(key);  // Ahead of the keys that are meant for the dialog that it opens.
  }
  // More keys than before means that this one is still waiting, so it gets a pass of its own
  // before the settling.
  if (machine_.keyboard().unread() > unread) RunPasses(1);
  Settle();
}

void RunningToolkit::PressKey(KeyAction action) {
  const auto* known = std::ranges::find(kKeys, action, &KeyMeaning::action);
  // An action without a row, such as kDigit or kLetter, stops here; Type() can press those.
  VORN_ASSERT(known != std::end(kKeys));
  PressKey(known->key);
}

void RunningToolkit::Type(std::u16string_view text) {
  for (const char16_t character : text) PressKey(CharacterKey(character));
}

toolkit::Position RunningToolkit::CenterOf(const CView& view) {
  return {view.GetAbsX() + view.GetWidth() / 2, view.GetAbsY() + view.GetHeight() / 2};
}

void RunningToolkit::QueuePointer(const toolkit::PointerState& state) {
  // Remembers the last report queued, which need not have been read yet. The next move or press
  // builds on it.
  reports_->push_back(pointer_ = state);
}

void RunningToolkit::ReportPointer(const toolkit::PointerState& state) {
  QueuePointer(state);
  {
    // The loop ends once the application has read the whole queue, including reports that a test
    // queued earlier.
    const ScopedValue quick(machine_.processor().poll_time, 1us);
    while (!reports_->empty()) RunPasses(1);
  }
  Settle();
}

// Carries the left button along, so a move after PressButton() drags.
void RunningToolkit::MovePointer(Position to) { ReportPointer({to, pointer_.left}); }

void RunningToolkit::PressButton() { ReportPointer({.position = pointer_.position, .left = true}); }

void RunningToolkit::ReleaseButton() { ReportPointer({pointer_.position}); }

void RunningToolkit::Click(Position at) {
  MovePointer(at);
  PressButton();
  ReleaseButton();
}

void RunningToolkit::Drag(Position from, Position to, int steps) {
  constexpr int kRestingReports = 5;
  MovePointer(from);
  PressButton();
  for (int step = 1; step <= steps + kRestingReports; ++step) {
    machine_.Advance(kFrame);
    // Steps past the last are held at 1.0: with 8 steps, step 4 is halfway and steps 8 to 13 all
    // report the end.
    MovePointer(toolkit::Interpolate(from, to, std::min(1.0, static_cast<double>(step) / steps)));
  }
  ReleaseButton();
}

void RunningToolkit::TurnWheel(int notches) {
  const Position at = pointer_.position;
  for (int notch = 0; notch < std::abs(notches); ++notch) {
    // A notch is two reports, wheel on and wheel off, so that each one is a fresh turn.
    ReportPointer({.position = at, .wheel_up = notches < 0, .wheel_down = notches > 0});
    ReportPointer({at});
  }
}

graphics::Color RunningToolkit::PixelAt(Position at) {
  Settle();
  return graphics::kBlack | machine_.display().Pixel(at.x, at.y);
}

size_t RunningToolkit::CountPixels(const graphics::IntRect& area, graphics::Color color) {
  Settle();
  const Display& display = machine_.display();
  const graphics::IntRect shown =
      area.Intersection(graphics::IntRect::FromSize(0U, 0U, display.width(), display.height()));
  size_t count = 0;
  for (int32_t y = shown.top; y < shown.bottom; ++y) {
    for (int32_t x = shown.left; x < shown.right; ++x) {
      // The pixel is made opaque before it is compared, so a colour that is not opaque matches
      // nothing.
      count += (graphics::kBlack | display.Pixel(x, y)) == color;
    }
  }
  return count;
}

std::vector<uint32_t> RunningToolkit::ScreenPixels() {
  Settle();
  const std::span<const uint32_t> pixels = machine_.display().pixels();
  return {pixels.begin(), pixels.end()};
}

void RunningToolkit::SaveScreenshot(std::string_view name) {
  Settle();
  // Qualified, because the member of the same name hides the free function.
  test::SaveScreenshot(machine_.display(), name);
}

}  // namespace vorn::test
