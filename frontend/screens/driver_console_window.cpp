#include "frontend/screens/driver_console_window.h"

#include "resources/theme/metrics.h"
#include "toolkit/core/application.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"

namespace vorn::frontend {
namespace {

constexpr int32_t kScreenMargin = 2 * theme::kGrid;  // Between the window and the screen's edges.
constexpr int32_t kTitleHeight = 2 * theme::kGrid;   // The band that drags the window.
constexpr int32_t kRims = 2 * 2;                     // The window's frame, both sides.

// The toolkit's loop waits for the driver's call to end; meanwhile the window draws itself.
void PaintNow() {
  toolkit::CApplication& application = toolkit::CApplication::GetInstance();
  application.DispatchMessage(toolkit::ApplicationMessage::kRender);
  application.DispatchMessage(toolkit::ApplicationMessage::kPaint);
}

}  // namespace

EFI_STATUS DriverConsoleWindow::Open(ConsoleGrid& grid) {
  if (window_ && columns_ == grid.columns() && rows_ == grid.rows()) return EFI_SUCCESS;
  // The driver chose another mode: the window is made again for its grid, and the pages that the
  // old one covered are drawn again with it.
  Discard();
  toolkit::CDesktop& desktop = toolkit::CDesktop::GetInstance();
  if (!desktop.IsOpen()) return EFI_NOT_FOUND;
  const graphics::IntRect screen = toolkit::CRenderManager::GetInstance().GetScreenRect();
  const std::optional<CellSize> cells =
      FitCells(grid.columns(), grid.rows(), screen.width() - 2 * kScreenMargin - kRims,
               screen.height() - 2 * kScreenMargin - kTitleHeight - kRims);
  if (!cells) return EFI_UNSUPPORTED;
  picture_.emplace(TRY(ConsolePicture::Make(grid, *cells)));

  const graphics::Bitmap& bitmap = picture_->bitmap();
  const int32_t left = screen.left + (screen.width() - bitmap.width()) / 2;
  const int32_t top = screen.top + (screen.height() - bitmap.height() + kTitleHeight) / 2;
  auto& window = toolkit::Create<toolkit::CFloatingWindow>(desktop.GetView(), nullptr);
  window.PlaceAround(graphics::IntRect::FromSize(left, top, bitmap.width(), bitmap.height()),
                     kTitleHeight);
  toolkit::CView& content = *window.GetContentView();
  content.SetImageOn(true);
  content.SetImage(&bitmap);
  window_ = &window;
  columns_ = grid.columns();
  rows_ = grid.rows();
  // The pointer stays above the window.
  if (toolkit::CView* cursor = toolkit::CRenderManager::GetInstance().GetCursorView())
    cursor->BringToFront();
  PaintNow();
  return EFI_SUCCESS;
}

void DriverConsoleWindow::Refresh(ConsoleGrid& grid) {
  if (!window_ || !picture_ || !grid.HasChanges()) return;
  if (!picture_->Update(grid)) return;
  toolkit::CRenderManager::GetInstance().RequestRender(*window_->GetContentView());
  PaintNow();
}

void DriverConsoleWindow::Close() {
  if (Discard()) PaintNow();
}

bool DriverConsoleWindow::Discard() {
  const bool was_open = IsOpen();
  if (window_) {
    window_->GetContentView()->SetImage(nullptr);
    window_->view().Remove();
    window_ = nullptr;
  }
  picture_.reset();
  return was_open;
}

}  // namespace vorn::frontend
