// A window over the pages that shows another driver's screen. It is dragged by its frame.
#pragma once

#include "platform/protocols/console_redirect.h"
#include "toolkit/controls/control.h"

namespace vorn::toolkit {

class CFloatingWindow : public CControl {
 public:
  // The protocol may be null.
  CFloatingWindow(CView& parent, ConsoleRedirectProtocol* redirect);

  // Takes the redirected screen's place and size. Pixels, if there are any, become the picture:
  // packed rows as Blt has them.
  EFI_STATUS RefreshFromRedirect(ByteSpan pixels = {});
  // The same, with the pixels that the driver gives on request.
  EFI_STATUS CopyFromRedirect();
  // Without a redirected screen: the window is put around a picture of that place and size.
  void PlaceAround(const graphics::IntRect& picture, int32_t title_height);

  bool IsPressed() const { return pressed_; }
  CView* GetContentView() override { return &picture_; }

  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnHover(const PointerEvent& /*event*/) override {}
  void OnLeave(const PointerEvent& /*event*/) override {}
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  EFI_STATUS FollowRedirect();
  EFI_STATUS ShowPixels(ByteSpan pixels);
  size_t PictureBytes() const;
  void PlacePicture();
  void KeepOnScreen();

  ConsoleRedirect redirect_;
  CView& picture_;
  int32_t title_height_ = 15;
  bool pressed_ = false;
};

}  // namespace vorn::toolkit
