#include "post/screen/progress_bar.h"

#include "engine/flow/post_flow_protocol.h"
#include "platform/base/global.h"

namespace vorn::post {
namespace {

constexpr BltPixel kBackground{};
constexpr BltPixel kForeground{0xC0, 0xC0, 0xC0, 0};
constexpr int64_t kBorder = 2;

struct ProgressBarInfo {
  ScreenRect area;
  int64_t step = 0;
  int64_t current = 0;
  bool active = false;
  bool screen_ready = false;
};

void Draw(const ProgressBarInfo& bar) {
  const auto [x, y, width, height] = bar.area;
  FillScreenRect(bar.area, kBackground);
  FillScreenRect({x, y, bar.current, height}, kForeground);
  FillScreenRect({x, y, width, kBorder}, kForeground);
  FillScreenRect({x, y + height - kBorder, width, kBorder}, kForeground);
  FillScreenRect({x, y, kBorder, height}, kForeground);
  FillScreenRect({x + width - kBorder, y, kBorder, height}, kForeground);
}

}  // namespace

EFI_STATUS InitProgressBar(ScreenRect area, uint64_t step_count) {
  for (const int64_t value : {area.x, area.y, area.width, area.height}) {
    if (value < 0 || value > INT32_MAX) return EFI_INVALID_PARAMETER;
  }
  if (step_count == 0) return EFI_INVALID_PARAMETER;
  const uint64_t step = static_cast<uint64_t>(area.width) / step_count;
  area.width = static_cast<int64_t>(step * step_count);
  Global<ProgressBarInfo>() = {.area = area, .step = static_cast<int64_t>(step), .active = true};
  return EFI_SUCCESS;
}

EFI_STATUS UpdateProgressBar() {
  auto& bar = Global<ProgressBarInfo>();
  if (!bar.active) return EFI_UNSUPPORTED;
  bar.current += bar.step;
  if (bar.screen_ready && bar.current <= bar.area.width) Draw(bar);
  return EFI_SUCCESS;
}

void ShowProgressBar() {
  auto& bar = Global<ProgressBarInfo>();
  bar.screen_ready = true;
  // The bar is drawn again at the next update.
  if (bar.active) IgnoreError(engine::PostFlowInterface().UpdatePostProgressBar());
}

}  // namespace vorn::post
