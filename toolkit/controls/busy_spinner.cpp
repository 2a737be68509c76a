/*
 * Shows that something is busy by drawing a rotated image, a still image or a run of fan frames.
 * Each finished pass of the animation calls Tick, which moves both the angle and the frame index
 * on and marks the view dirty; Paint then asks GetShownImage what to draw. SetSpeed changes the
 * length of a pass and, for two speeds, the run of frames, while SetRunning starts and stops the
 * ticking.
 */
#include "toolkit/controls/busy_spinner.h"

#include "graphics/canvas.h"
#include "resources/theme/art.h"
#include "toolkit/images/image_cache.h"

namespace vorn::toolkit {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kDefaultTick{50};
constexpr milliseconds kFastTick{33};
constexpr milliseconds kMediumTick{62};
constexpr milliseconds kSlowTick{500};

// A full turn takes 360 / 24 = 15 ticks, which is 15 x 50 ms = 750 ms at the default tick.
constexpr int32_t kDegreesPerTick = 24;
constexpr int32_t kFullTurn = 360;

struct FrameRun {
  uint16_t first;  // The ids count down.
  int32_t count;
};

constexpr FrameRun FramesOf(bool ten_frames) {
  using namespace theme::art;
  return ten_frames ? FrameRun{kSlowFanFirstFrame, kSlowFanFrames}
                    : FrameRun{kFastFanFirstFrame, kFastFanFrames};
}

}  // namespace

CBusySpinner::CBusySpinner(CView& parent)
    : CControl(parent),
      animation_(view(), {.duration = kDefaultTick, .auto_reverse = true},
                 {.finished = [this] { Tick(); }}) {}

void CBusySpinner::SetRotatingImage(uint16_t id) {
  rotating_image_ = id;
  view().MarkDirty();
}

void CBusySpinner::SetStaticImage(uint16_t id) {
  static_image_ = id;
  view().MarkDirty();
}

uint16_t CBusySpinner::GetShownImage() const {
  if (rotating_image_) return rotating_image_;
  if (static_image_) return static_image_;
  // The index may still be one of the longer run.
  const FrameRun frames = FramesOf(ten_frames_);
  // Index 0 gives the first id, index 2 the first id less 2.
  return static_cast<uint16_t>(frames.first - frame_index_ % frames.count);
}

void CBusySpinner::SetSpeed(SpinnerSpeed speed) {
  milliseconds& tick = animation_.timing().duration;
  switch (speed) {
    case SpinnerSpeed::kSixFrames:
    // Only these two speeds touch ten_frames_; the others keep the run chosen last.
    case SpinnerSpeed::kTenFrames: ten_frames_ = speed == SpinnerSpeed::kTenFrames; [[fallthrough]];
    case SpinnerSpeed::kFast:
    case SpinnerSpeed::kAlsoFast: tick = kFastTick; break;
    case SpinnerSpeed::kSlow: tick = kSlowTick; break;
    case SpinnerSpeed::kMedium: tick = kMediumTick; break;
  }
}

void CBusySpinner::SetRunning(bool run) {
  ticks_ = 0;
  if (run) {
    animation_.Start();
  } else {
    animation_.Stop();
    // The frame index is kept, so the fan goes on from where it stopped, while a rotated image
    // starts upright again.
    angle_ = 0;
  }
  view().MarkDirty();
}

void CBusySpinner::Tick() {
  angle_ = (angle_ + kDegreesPerTick) % kFullTurn;
  frame_index_ = (frame_index_ + 1) % FramesOf(ten_frames_).count;
  view().MarkDirty();
  ++ticks_;
  if (const auto callback = tick_callback_) callback(ticks_);  // A copy, for it may replace itself.
}

void CBusySpinner::Paint(graphics::Canvas& canvas) {
  CControl::Paint(canvas);
  const graphics::Bitmap* image =
      CImageCache::GetInstance().LoadByResource(style().face.normal.set, GetShownImage());
  if (!image) return;
  const auto bounds = graphics::Rect::FromSize(0, 0, view().GetWidth(), view().GetHeight());
  const auto saved = canvas.Save();
  if (rotating_image_)
    canvas.Rotate(static_cast<float>(angle_), {bounds.right / 2, bounds.bottom / 2});
  canvas.DrawBitmap(*image, bounds);
}

}  // namespace vorn::toolkit
