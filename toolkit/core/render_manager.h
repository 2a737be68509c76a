// Brings the screen up to date once a pass: changed views are rendered into their caches, then the
// changed parts of the screen are put together from the caches and copied out.
#pragma once

#include <array>

#include "graphics/canvas.h"
#include "toolkit/core/application.h"
#include "toolkit/core/dirty_region.h"
#include "toolkit/core/view.h"

namespace vorn::toolkit {

class CRenderManager final : public CMessageHandler {
 public:
  static CRenderManager& GetInstance();
  CRenderManager();
  ~CRenderManager();

  // Makes a back buffer of the root's size. Null gives the buffers back.
  EFI_STATUS SetScreenRoot(CView* root);
  CView* GetScreenRoot() const { return screen_root_.get(); }
  const graphics::IntRect& GetScreenRect() const { return screen_rect_; }
  // What the screen shows.
  const graphics::Bitmap& GetBackBuffer() const { return back_buffer_; }

  // Each may be null.
  CView* GetCursorView() const { return cursor_view_.get(); }
  void SetCursorView(CView* view) { cursor_view_ = view; }
  CView* GetTooltipView() const { return tooltip_view_.get(); }
  void SetTooltipView(CView* view) { tooltip_view_ = view; }
  // It gets the keys while nothing has the focus.
  CView* GetDefaultKeyView() const { return default_key_view_.get(); }
  void SetDefaultKeyView(CView* view) { default_key_view_ = view; }

  void RequestRender(CView& view) { view.MarkDirty(); }
  void RequestPaint(CView& view) { view.Invalidate(); }
  void RequestPaint(const graphics::IntRect& area);
  const DirtyRegion& GetDirtyRegion() const { return dirty_; }

  // A hidden view keeps what it last looked like, so that showing it again renders nothing that
  // did not change. Beyond these the views hidden longest give their caches back.
  static constexpr size_t kHiddenCacheBytes = size_t{4} << 20;
  static constexpr size_t kMostHiddenViews = 16;
  // Gives back every hidden view's caches, for memory that ran short. False if there were none.
  bool DropHiddenCaches();

  void OnMessage(ApplicationMessage message, uint32_t parameter) override;

 private:
  friend class CView;

  void Paint();
  void KeepHidden(CView& view);
  void ForgetHidden(CView& view);
  void DropOldestHidden();

  struct HiddenView {
    CView* view;  // Each forgets itself before it goes.
    size_t bytes;
  };

  Weak<CView> screen_root_;
  Weak<CView> cursor_view_;
  Weak<CView> tooltip_view_;
  Weak<CView> default_key_view_;
  graphics::IntRect screen_rect_;
  graphics::Bitmap back_buffer_;
  std::unique_ptr<RenderScratch> scratch_;
  DirtyRegion dirty_;
  std::array<HiddenView, kMostHiddenViews> hidden_{};
  size_t hidden_count_ = 0;
  size_t hidden_bytes_ = 0;
  bool blur_in_use_ = false;
  bool blur_shown_ = false;
};

}  // namespace vorn::toolkit
