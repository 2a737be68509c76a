#include "toolkit/controls/floating_window.h"

#include "platform/uefi/pool.h"
#include "resources/theme/palette.h"
#include "toolkit/core/render_manager.h"

namespace vorn::toolkit {
namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr int32_t kRim = 2;
constexpr int32_t kPictureToTitle = 5;  // The ratio of their heights.

// The far edge wins when the window is larger than the screen.
int32_t KeepWithin(int32_t place, int32_t length, int32_t room) {
  return std::min(std::max(place, 0), room - length);
}

}  // namespace

CFloatingWindow::CFloatingWindow(CView& parent, ConsoleRedirectProtocol* redirect)
    : CControl(parent), redirect_(redirect), picture_(inner_frame().AddChild()) {
  view().SetBackground(theme::kAccent);
  view().SetFocusable(true);
  picture_.SetBackground(theme::kPlainEmptyPicture);
  picture_.SetFocusable(true);
  picture_.SetPointerEnabled(true);
}

EFI_STATUS CFloatingWindow::RefreshFromRedirect(ByteSpan pixels) {
  TRY(FollowRedirect());
  return pixels.empty() ? EFI_SUCCESS : ShowPixels(pixels);
}

EFI_STATUS CFloatingWindow::CopyFromRedirect() {
  if (!redirect_) return EFI_NOT_FOUND;
  TRY(FollowRedirect());
  uefi::Buffer buffer = TRY(uefi::Buffer::Allocate(PictureBytes()));
  const std::span into(reinterpret_cast<BltPixel*>(buffer.data()),
                       buffer.size() / sizeof(BltPixel));
  return ShowPixels(AsBytes(TRY(redirect_.CopyScreen(into))));
}

EFI_STATUS CFloatingWindow::FollowRedirect() {
  if (!redirect_) return EFI_SUCCESS;
  const auto [x, y] = TRY(redirect_.Place());
  const auto [width, height] = TRY(redirect_.Size());
  if (std::max({x, y, width, height}) > graphics::Bitmap::kMaxSide) return EFI_DEVICE_ERROR;

  const auto picture = graphics::IntRect::FromSize(x, y, width, height);
  PlaceAround(picture, height != 0 ? picture.height() / kPictureToTitle : title_height_);
  return EFI_SUCCESS;
}

void CFloatingWindow::PlaceAround(const graphics::IntRect& picture, int32_t title_height) {
  title_height_ = title_height;
  const graphics::IntRect window = {picture.left - kRim, picture.top - title_height_,
                                    picture.right + kRim, picture.bottom + kRim};
  if (view().GetX() != window.left) view().SetX(window.left);
  if (view().GetY() != window.top) view().SetY(window.top);
  if (view().GetWidth() != window.width()) view().SetWidth(window.width());
  if (view().GetHeight() != window.height()) view().SetHeight(window.height());
  PlacePicture();
}

size_t CFloatingWindow::PictureBytes() const {
  return static_cast<size_t>(picture_.GetWidth()) * picture_.GetHeight() * sizeof(BltPixel);
}

// The fourth byte of such a pixel means nothing, while a picture would take it for the alpha.
EFI_STATUS CFloatingWindow::ShowPixels(ByteSpan pixels) {
  uefi::Buffer opaque =
      TRY(uefi::Buffer::CopyOf(pixels.first(std::min(pixels.size(), PictureBytes()))));
  for (size_t i = offsetof(BltPixel, Reserved); i < opaque.size(); i += sizeof(BltPixel)) {
    opaque.data()[i] = graphics::kOpaqueAlpha;
  }
  picture_.SetImageOn(true);
  picture_.SetImageFromMemory(opaque, ConsoleRedirectProtocol::kGuid);
  return EFI_SUCCESS;
}

void CFloatingWindow::OnPress(const PointerEvent& event) {
  SetDragBehavior(event.hit == &view() ? DragBehavior::kTrack : DragBehavior::kNone);
  CControl::OnPress(event);
  pressed_ = true;
}

void CFloatingWindow::OnRelease(const PointerEvent& event) {
  CControl::OnRelease(event);
  pressed_ = false;
  SetDragBehavior(DragBehavior::kNone);
  KeepOnScreen();
  if (!redirect_) return;
  // The window is where it is, whether or not the driver follows.
  IgnoreError(redirect_.Move({.x = static_cast<uint32_t>(picture_.GetAbsX()),
                              .y = static_cast<uint32_t>(picture_.GetAbsY())}));
}

void CFloatingWindow::KeepOnScreen() {
  const graphics::IntRect screen = CRenderManager::GetInstance().GetScreenRect();
  if (screen.IsEmpty()) return;
  view().SetPosition({KeepWithin(view().GetAbsX(), view().GetWidth(), screen.width()),
                      KeepWithin(view().GetAbsY(), view().GetHeight(), screen.height())});
}

void CFloatingWindow::OnWidthChanged() {
  CControl::OnWidthChanged();
  PlacePicture();
}

void CFloatingWindow::OnHeightChanged() {
  CControl::OnHeightChanged();
  PlacePicture();
}

void CFloatingWindow::PlacePicture() {
  picture_.SetPosition({kRim, title_height_});
  picture_.SetSize(std::max(inner_frame().GetWidth() - 2 * kRim, 0),
                   std::max(inner_frame().GetHeight() - title_height_ - kRim, 0));
}

}  // namespace vorn::toolkit
