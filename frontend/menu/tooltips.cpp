#include "frontend/menu/tooltips.h"

#include <algorithm>

#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/shared_state.h"
#include "toolkit/text/tooltip.h"

namespace vorn::frontend {
namespace {

constexpr int32_t kBelowCursor = 32;
constexpr int32_t kEdgeDistance = 10;
constexpr int32_t kLeastWidth = 115;
constexpr int32_t kMostWidth = 295;
constexpr int32_t kWidthStep = 20;

toolkit::CTooltip* Tooltip() {
  return toolkit::ControllerAs<toolkit::CTooltip>(
      toolkit::CRenderManager::GetInstance().GetTooltipView());
}

int32_t HeightAt(toolkit::CTooltip& tooltip, std::u16string_view text, int32_t width) {
  tooltip.view().SetWidth(toolkit::ScaledX(width));
  tooltip.SetText(text);
  return tooltip.view().GetHeight();
}

}  // namespace

void ShowTooltip(std::u16string_view text, toolkit::Position at, int32_t width) {
  toolkit::CTooltip* tooltip = Tooltip();
  if (!tooltip) return;
  const toolkit::CDesktop& desktop = toolkit::CDesktop::GetInstance();
  toolkit::CView& view = tooltip->view();
  const int32_t height = HeightAt(*tooltip, text, width);
  if (at.x + view.GetWidth() > desktop.GetWidth())
    at.x = desktop.GetWidth() - view.GetWidth() - kEdgeDistance;
  if (at.y + height > desktop.GetHeight()) at.y -= height + 2 * kBelowCursor - kEdgeDistance;
  view.SetPosition({std::max(at.x, 0), std::max(at.y, 0)});
  view.SetVisible(true);
  view.BringToFront();
  if (auto* cursor = toolkit::CRenderManager::GetInstance().GetCursorView()) cursor->BringToFront();
}

void ShowTooltipAtCursor(std::u16string_view text) {
  toolkit::CTooltip* tooltip = Tooltip();
  if (!tooltip) return;
  const int32_t fewest_lines = HeightAt(*tooltip, text, kMostWidth);
  int32_t width = kLeastWidth;
  while (width < kMostWidth && HeightAt(*tooltip, text, width) > fewest_lines) width += kWidthStep;
  const toolkit::Position cursor = toolkit::App().GetPointerPosition();
  ShowTooltip(text, {cursor.x, cursor.y + kBelowCursor}, width);
}

void HideTooltip() {
  toolkit::CTooltip* tooltip = Tooltip();
  if (!tooltip || !tooltip->view().IsVisible()) return;
  tooltip->view().SetVisible(false);
  tooltip->view().SendToBack();
}

}  // namespace vorn::frontend
