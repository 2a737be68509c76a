// Moving and resizing a view with the pointer. The owner calls Begin on a press and End on the
// release; in between these follow the pointer wherever it is.
#pragma once

#include <array>
#include <optional>

#include "toolkit/core/animation.h"
#include "toolkit/core/pointer.h"

namespace vorn::toolkit {

enum class DragMode : uint8_t { kHorizontal = 0, kVertical = 1, kBoth = 2 };

struct DragRange {
  // Where the two contradict each other, the maximum holds.
  int32_t Clamp(int32_t value) const;

  std::optional<int32_t> minimum;
  std::optional<int32_t> maximum;
};

struct DragSettings {
  Weak<CView> view;
  DragMode mode = DragMode::kBoth;
  // Of the position in the parent; for a resizer, of the width and the height.
  DragRange x;
  DragRange y;
};

// In pixels a second.
struct Velocity {
  double x = 0;
  double y = 0;
};

class DragGesture : public CPointerListener {
 public:
  DragSettings& settings() { return settings_; }
  bool IsActive() const { return active_; }

  // The view that was pressed may be gone by now, and with it the owner's End.
  void OnLeftUp(Position) override { Release(); }
  void CancelCapture() override { Release(); }

 protected:
  DragGesture(CView* view, DragMode mode) : settings_{.view = view, .mode = mode} {}
  ~DragGesture() = default;

  // Null without a view.
  CView* Capture();
  void Release();

  DragSettings settings_;
  Position start_;

 private:
  bool active_ = false;
};

class CDragTracker final : public DragGesture {
 public:
  explicit CDragTracker(CView* view = nullptr, DragMode mode = DragMode::kBoth)
      : DragGesture(view, mode) {}

  // The view then moves against the pointer, as content does under a scroll bar.
  void SetProportional(bool on) { proportional_ = on; }

  void Begin();
  // The pointer's speed at the end; zero after a short drag.
  Velocity End();
  void OnMove(Position at) override;

 private:
  static constexpr size_t kSamples = 5;

  void Sample(Position at);

  bool proportional_ = false;
  Position offset_;
  Position last_position_;
  uint64_t last_ticks_ = 0;
  std::array<Velocity, kSamples> samples_;
  size_t sample_count_ = 0;
};

class CDragResizer final : public DragGesture {
 public:
  explicit CDragResizer(CView* view = nullptr, DragMode mode = DragMode::kBoth)
      : DragGesture(view, mode) {}

  void Begin();
  void End() { Release(); }
  void OnMove(Position at) override;

 private:
  int32_t start_width_ = 0;
  int32_t start_height_ = 0;
};

// A drag that carries on after the release and slows down.
class CFlingAnimation {
 public:
  // It moves the owner, the view of the element that it is a member of, until the settings name
  // another view.
  CFlingAnimation(CView& owner, DragMode mode);

  // They hold for the drag and for the fling.
  DragSettings& settings() { return tracker_.settings(); }
  CDragTracker& tracker() { return tracker_; }
  // The fling stops at a multiple of these; 0 is anywhere.
  void SetSnapStep(Position step) { snap_step_ = step; }

  void Begin();
  void End();
  void Stop() { animation_.Stop(); }
  bool IsRunning() const { return animation_.IsRunning(); }

 private:
  void Step(double eased);

  CDragTracker tracker_;
  CAnimation animation_;
  Position snap_step_;
  Position start_;
  Position stop_;
};

}  // namespace vorn::toolkit
