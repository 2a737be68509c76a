/*
 * Draws a bar as a fill view inside a white one, with a rim of one pixel left around it. SetValue
 * turns the value into a whole percentage and that into the fill's width, while SetState picks the
 * fill's colour.
 */
#include "toolkit/controls/progress_bar.h"

#include "resources/theme/palette.h"

namespace vorn::toolkit {
namespace {

constexpr int32_t kRim = 1;
constexpr uint32_t kFullPercent = 100;

}  // namespace

CProgressBar::CProgressBar(CView& parent) : CControl(parent), fill_(inner_frame().AddChild()) {
  view().SetBackground(graphics::kWhite);
  fill_.SetPosition({kRim, kRim});
  fill_.SetWidth(2 * kRim);
}

void CProgressBar::SetValue(Value value, uint32_t maximum) {
  CControl::SetValue(std::move(value));
  if (!HasValue(GetValue())) return;
  if (maximum == 0) maximum = kFullPercent;
  // A value above the maximum counts as the maximum. The 64-bit type keeps the product below from
  // overflowing.
  const uint64_t position = std::min(static_cast<uint32_t>(NumberOf(GetValue())), maximum);
  // Rounded down: 30 of 40 gives 75, and 1 of 3 gives 33. In a bar 202 wide the room is 200, so 75
  // percent fills 150.
  const uint64_t percent = position * kFullPercent / maximum;
  // A bar narrower than its rims gets 0, for a negative number would turn into a huge unsigned
  // one.
  const uint64_t room = std::max(view().GetWidth() - 2 * kRim, 0);
  fill_.SetWidth(static_cast<int32_t>(room * percent / kFullPercent));
  ApplyBackground(fill_, theme::kAccent);
}

void CProgressBar::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  ApplyBackground(fill_, style().background.normal);
}

void CProgressBar::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::kGreyed) {
    ApplyBackground(fill_, style().background.greyed);
  } else if (HasValue(GetValue())) {
    ApplyBackground(fill_, theme::kAccent);
  }
}

void CProgressBar::OnWidthChanged() {
  CControl::OnWidthChanged();
  fill_.SetWidth(std::max(inner_frame().GetWidth() - kRim, 0));
}

void CProgressBar::OnHeightChanged() {
  CControl::OnHeightChanged();
  fill_.SetHeight(std::max(inner_frame().GetHeight() - 2 * kRim, 0));
}

}  // namespace vorn::toolkit
