#include "toolkit/core/render_manager.h"

#include "platform/base/global.h"
#include "platform/hardware/profile.h"
#include "toolkit/core/compositor.h"
#include "toolkit/core/render_scratch.h"
#include "toolkit/core/screen_buffer.h"

namespace vorn::toolkit {

CRenderManager& CRenderManager::GetInstance() { return Global<CRenderManager>(); }

CRenderManager::CRenderManager() {
  App().AddMessageHandler(*this, ApplicationMessage::kRender, 0);
  App().AddMessageHandler(*this, ApplicationMessage::kPaint, 1);
}

CRenderManager::~CRenderManager() {
  for (const HiddenView& hidden : std::span(hidden_).first(hidden_count_)) {
    hidden.view->kept_hidden_ = false;
  }
}

EFI_STATUS CRenderManager::SetScreenRoot(CView* root) {
  screen_root_ = nullptr;
  screen_rect_ = {};
  dirty_ = {};
  back_buffer_ = {};
  scratch_.reset();
  if (!root) return EFI_SUCCESS;

  back_buffer_ = TRY(graphics::Bitmap::Allocate(root->GetWidth(), root->GetHeight()));
  screen_rect_ = back_buffer_.bounds();
  scratch_ = std::make_unique<RenderScratch>(screen_rect_);
  screen_root_ = root;
  App().PostMessage(ApplicationMessage::kRender);
  return EFI_SUCCESS;
}

void CRenderManager::RequestPaint(const graphics::IntRect& area) {
  if (!area.Intersects(screen_rect_)) return;
  dirty_.Add(area, screen_rect_);
  App().PostMessage(ApplicationMessage::kPaint);
}

void CRenderManager::OnMessage(ApplicationMessage message, uint32_t /*parameter*/) {
  if (!screen_root_) return;
  if (message == ApplicationMessage::kRender) {
    const hardware::ProfileScope profile(hardware::ProfileStep::kRender);
    screen_root_->RenderToCache(*scratch_);
  }
  if (message == ApplicationMessage::kPaint) Paint();
}

void CRenderManager::Paint() {
  if (blur_in_use_) {
    // Also when the blurring view has just gone: its blur is still on the screen.
    const bool blurred = std::exchange(blur_shown_, Compositor::ShowsBlur(*screen_root_));
    if (blurred || blur_shown_) dirty_.Add(screen_rect_, screen_rect_);
  }
  const DirtyRegion region = std::exchange(dirty_, {});
  for (const graphics::IntRect& area : region.rects()) {
    const hardware::ProfileScope profile(hardware::ProfileStep::kCompose);
    Compositor::PaintScreen(*screen_root_, back_buffer_, area);
  }
  const hardware::ProfileScope profile(hardware::ProfileStep::kFlush);
  CScreenBuffer::GetInstance().FlushRects(region.rects(), back_buffer_);
}

}  // namespace vorn::toolkit

namespace vorn::toolkit {

void CRenderManager::KeepHidden(CView& view) {
  if (view.kept_hidden_) return;
  if (hidden_count_ == kMostHiddenViews) DropOldestHidden();
  view.kept_hidden_ = true;
  hidden_[hidden_count_++] = {&view, view.CacheBytes()};
  hidden_bytes_ += hidden_[hidden_count_ - 1].bytes;
  while (hidden_bytes_ > kHiddenCacheBytes) DropOldestHidden();
}

void CRenderManager::ForgetHidden(CView& view) {
  const auto kept = std::span(hidden_).first(hidden_count_);
  const auto found = std::find_if(kept.begin(), kept.end(),
                                  [&](const HiddenView& hidden) { return hidden.view == &view; });
  if (found == kept.end()) return;
  view.kept_hidden_ = false;
  hidden_bytes_ -= found->bytes;
  std::move(found + 1, kept.end(), found);
  --hidden_count_;
}

void CRenderManager::DropOldestHidden() {
  CView& oldest = *hidden_[0].view;
  ForgetHidden(oldest);
  oldest.DropCache();
}

bool CRenderManager::DropHiddenCaches() {
  const bool any = hidden_count_ != 0;
  while (hidden_count_ != 0) DropOldestHidden();
  return any;
}

}  // namespace vorn::toolkit
