/*
 * Ties the screen buffer, the renderer and the pointer input to one pair of views, and unties them
 * again. The members are set only after the render manager has accepted the root, and Close
 * detaches the root from its users before it removes the tree.
 */
#include "toolkit/core/desktop.h"

#include "platform/base/global.h"
#include "toolkit/core/element.h"
#include "toolkit/core/pointer_router.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/core/screen_buffer.h"

namespace vorn::toolkit {
namespace {

class DesktopElement final : public CElement {
 public:
  explicit DesktopElement(CView& screen_root) : CElement(screen_root) {}
};

}  // namespace

CDesktop& CDesktop::GetInstance() { return Global<CDesktop>(); }

EFI_STATUS CDesktop::Open(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  Close();
  CScreenBuffer& screen = CScreenBuffer::GetInstance();
  screen.Attach(output);

  const Ref<CView> root = MakeRef<CView>();
  root->SetSize(screen.width(), screen.height());
  CView& content = Create<DesktopElement>(*root).view();
  content.SetSize(screen.width(), screen.height());
  TRY(CRenderManager::GetInstance().SetScreenRoot(root.get()));
  CPointerRouter::GetInstance().PushRoot(content);

  screen_root_ = root;
  content_ = &content;
  return EFI_SUCCESS;
}

void CDesktop::Close() {
  if (!screen_root_) return;
  VORN_ASSERT(CRenderManager::GetInstance().SetScreenRoot(nullptr) == EFI_SUCCESS);
  CPointerRouter::GetInstance().ResetRoots();
  // The exchange empties screen_root_ before Remove runs, so whatever the removal calls finds the
  // desktop closed already.
  std::exchange(screen_root_, nullptr)->Remove();
}

CView& CDesktop::GetScreenRoot() const {
  VORN_ASSERT(screen_root_);
  return *screen_root_;
}

CView& CDesktop::GetView() const {
  VORN_ASSERT(content_);
  return *content_;
}

}  // namespace vorn::toolkit
