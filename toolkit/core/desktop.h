// The views that everything else is built on: the screen root and, in it, the content view that
// holds the pages. The tooltip and the cursor go into the screen root after it.
#pragma once

#include "platform/base/result.h"
#include "platform/uefi/abi/console.h"
#include "toolkit/core/view.h"

namespace vorn::toolkit {

class CDesktop : Pinned {
 public:
  static CDesktop& GetInstance();

  // Makes both views in the size of the output's present mode, and hands them to the screen
  // buffer, the render manager and the pointer router. An earlier desktop is closed first.
  EFI_STATUS Open(EFI_GRAPHICS_OUTPUT_PROTOCOL& output);
  // Destroys every view.
  void Close();
  bool IsOpen() const { return static_cast<bool>(screen_root_); }

  // While it is open.
  CView& GetScreenRoot() const;
  // The content view. It has a controller, at which messages end.
  CView& GetView() const;
  int32_t GetWidth() const { return GetScreenRoot().GetWidth(); }
  int32_t GetHeight() const { return GetScreenRoot().GetHeight(); }

  bool IsDesktopView(const CView* view) const { return view && content_ == view; }

 private:
  Ref<CView> screen_root_;
  Weak<CView> content_;
};

}  // namespace vorn::toolkit
