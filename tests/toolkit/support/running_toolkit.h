// The toolkit on an empty desktop, with the test in the place of the user. Every action runs the
// passes of the main loop that it takes for its effect to be on the screen.
//
// A handler that opens a modal loop does not return until that ends: script its keys with
// `keyboard().Press` and its pointer with `QueuePointer` beforehand.
#pragma once

#include <deque>

#include "tests/firmware/firmware.h"
#include "toolkit/core/application.h"
#include "toolkit/core/element.h"

namespace vorn::test {

class RunningToolkit : Pinned {
 public:
  using Position = toolkit::Position;

  // On the current firmware, in the display's present mode.
  RunningToolkit();

  // The parent of whatever the test makes.
  toolkit::CView& desktop();
  // A bare view with a background.
  toolkit::CView& AddBox(toolkit::CView& parent, Position at, int32_t width, int32_t height,
                         graphics::Color color);

  void RunPasses(int count);
  // Until what was asked for is on the screen. Hardly any time passes.
  void Settle();
  // Passes all along, so that timers and animations run as they would.
  void Advance(Duration time);

  void PressKey(const KeyRecord& key);
  // The key that means it.
  void PressKey(KeyAction action);
  void Type(std::u16string_view text);

  // In screen pixels.
  static Position CenterOf(const toolkit::CView& view);
  void MovePointer(Position to);
  void PressButton();
  void ReleaseButton();
  void Click(Position at);
  void Click(const toolkit::CView& view) { Click(CenterOf(view)); }
  // In even steps. The pointer rests before the release, so nothing is flung.
  void Drag(Position from, Position to, int steps = 8);
  // Negative is up.
  void TurnWheel(int notches);
  void ReportPointer(const toolkit::PointerState& state);
  // For a later pass to read.
  void QueuePointer(const toolkit::PointerState& state);

  // What the display shows once it has settled, as an opaque colour.
  graphics::Color PixelAt(Position at);
  size_t CountPixels(const graphics::IntRect& area, graphics::Color color);
  std::vector<uint32_t> ScreenPixels();
  // Into build/host/screenshots/<name>.png.
  void SaveScreenshot(std::string_view name);

 private:
  class ScriptedSource;

  Firmware& machine_ = Firmware::Current();
  std::deque<toolkit::PointerState>* reports_;
  toolkit::PointerState pointer_;
};

}  // namespace vorn::test
