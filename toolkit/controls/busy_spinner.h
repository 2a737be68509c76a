// Something that turns: a run of frames that shows a fan, or one image that is rotated.
#pragma once

#include "toolkit/controls/control.h"

namespace vorn::toolkit {

// The first two also choose the run of frames.
enum class SpinnerSpeed : uint32_t {
  kSixFrames = 0,
  kTenFrames = 1,
  kFast = 2,
  kAlsoFast = 3,
  kSlow = 4,
  kMedium = 5,
};

class CBusySpinner : public CControl {
 public:
  explicit CBusySpinner(CView& parent);

  // Images of the normal face's set, shown in place of the frames; 0 is none. The first goes first.
  void SetRotatingImage(uint16_t id);
  void SetStaticImage(uint16_t id);
  uint16_t GetShownImage() const;
  int32_t GetAngle() const { return angle_; }

  // It gets the number of ticks since the last SetRunning.
  void SetTickCallback(std::function<void(uint64_t ticks)> callback) {
    tick_callback_ = std::move(callback);
  }

  void SetSpeed(SpinnerSpeed speed);
  void SetRunning(bool run);
  bool IsRunning() const { return animation_.IsRunning(); }

  CView* GetContentView() override { return &view(); }
  void Paint(graphics::Canvas& canvas) override;

 private:
  void Tick();

  CAnimation animation_;
  std::function<void(uint64_t ticks)> tick_callback_;
  uint64_t ticks_ = 0;
  int32_t angle_ = 0;
  int32_t frame_index_ = 0;
  uint16_t rotating_image_ = 0;
  uint16_t static_image_ = 0;
  bool ten_frames_ = false;
};

}  // namespace vorn::toolkit
