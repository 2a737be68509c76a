/*
 * Shows a picture and, on Start, brings it in over the one before it, using two views stacked in
 * the inner frame. SetImageId hands the present image to the upper view and loads the next into
 * the lower one, so it has to come before Start. The animation then feeds its progress to
 * OnTransitionStep, and OnTransitionFinished sets the end position and hides the upper view.
 */
#include "toolkit/controls/image_transition.h"

namespace vorn::toolkit {
namespace {

constexpr std::chrono::milliseconds kDuration{400};

}  // namespace

CImageTransition::CImageTransition(CView& parent)
    : CReactiveControl(parent),
      picture_(inner_frame().AddChild()),
      fading_(inner_frame().AddChild()),
      animation_(view(), {.duration = kDuration},
                 {.step = [this](double progress) { OnTransitionStep(progress); },
                  .finished = [this] { OnTransitionFinished(); }}) {}

void CImageTransition::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  view().SetImageOn(false);
  picture_.SetImageOn(true);
  fading_.SetImageOn(false);
  style().face.normal.LoadInto(picture_);
  style().face.normal.LoadInto(fading_);
}

void CImageTransition::SetImageId(uint16_t id) {
  style().face.normal.id = id;
  // The old image has to be handed over before the load below replaces it.
  fading_.SetImage(picture_.GetImage());
  style().face.normal.LoadInto(picture_);
}

void CImageTransition::UpdateStateStyle() {
  if (GetState() != ControlState::kGreyed && !IsPointerOver()) style().face.normal.ShowOn(picture_);
}

void CImageTransition::Start() {
  // Ends a run in progress under its own mode_, which leaves the picture at x 0 or at full width
  // before another mode takes over.
  if (animation_.IsRunning()) OnTransitionFinished();
  mode_ = next_mode_;
  picture_.SetImageOn(true);
  fading_.SetImageOn(true);
  OnTransitionStep(0);  // Or the first frame would show the end.
  animation_.Start();
}

void CImageTransition::OnTransitionStep(double progress) {
  const int32_t width = inner_frame().GetWidth();
  if (mode_ == TransitionMode::kWiden) {
    fading_.SetAlpha(0);
    picture_.SetWidth(Interpolate(0, width, progress));
  } else {
    fading_.SetAlpha(static_cast<uint8_t>(graphics::kOpaqueAlpha -
                                          Interpolate(0, graphics::kOpaqueAlpha, progress)));
    // With a width of 200 the picture starts at x 200, just outside the frame, and ends at 0.
    picture_.SetX(Interpolate(width, 0, progress));
  }
}

void CImageTransition::OnTransitionFinished() {
  OnTransitionStep(1);
  fading_.SetImageOn(false);
}

void CImageTransition::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled() && GetOwner()) Report({EventCode::kCommitted});
}

void CImageTransition::OnWidthChanged() {
  CControl::OnWidthChanged();
  picture_.SetWidth(inner_frame().GetWidth());
  fading_.SetWidth(inner_frame().GetWidth());
}

void CImageTransition::OnHeightChanged() {
  CControl::OnHeightChanged();
  picture_.SetHeight(inner_frame().GetHeight());
  fading_.SetHeight(inner_frame().GetHeight());
}

}  // namespace vorn::toolkit
