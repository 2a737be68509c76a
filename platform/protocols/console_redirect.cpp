#include "platform/protocols/console_redirect.h"

namespace vorn {
namespace {

// What Move and GetPosition take first, which is always 0.
constexpr uint32_t kReserved = 0;

}  // namespace

bool ConsoleRedirect::IsActive() const {
  VORN_ASSERT(redirect_);
  return redirect_->active;
}

EFI_STATUS ConsoleRedirect::Start() const {
  VORN_ASSERT(redirect_);
  return redirect_->Start(redirect_);
}

EFI_STATUS ConsoleRedirect::Show() const {
  VORN_ASSERT(redirect_);
  return redirect_->Show(redirect_);
}

EFI_STATUS ConsoleRedirect::Stop() const {
  VORN_ASSERT(redirect_);
  return redirect_->Stop(redirect_);
}

EFI_STATUS ConsoleRedirect::Release() const {
  VORN_ASSERT(redirect_);
  return redirect_->Release(redirect_);
}

EFI_STATUS ConsoleRedirect::SetInputMode(RedirectInputMode mode) const {
  VORN_ASSERT(redirect_);
  return redirect_->SetInputMode(redirect_, mode);
}

EFI_STATUS ConsoleRedirect::SetPointer(VendorPointerProtocol* pointer) const {
  VORN_ASSERT(redirect_);
  return redirect_->SetPointer(redirect_, pointer);
}

EFI_STATUS ConsoleRedirect::SetGraphics(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool enable) const {
  VORN_ASSERT(redirect_);
  return redirect_->SetGraphics(redirect_, graphics, enable);
}

Result<RedirectPlace> ConsoleRedirect::Place() const {
  VORN_ASSERT(redirect_);
  RedirectPlace place;
  TRY(redirect_->GetPosition(redirect_, kReserved, &place.y, &place.x));
  return place;
}

Result<RedirectSize> ConsoleRedirect::Size() const {
  VORN_ASSERT(redirect_);
  RedirectSize size;
  TRY(redirect_->GetSize(redirect_, &size.width, &size.height));
  return size;
}

EFI_STATUS ConsoleRedirect::Move(RedirectPlace place) const {
  VORN_ASSERT(redirect_);
  return redirect_->Move(redirect_, kReserved, place.y, place.x);
}

Result<std::span<const ConsoleRedirect::BltPixel>> ConsoleRedirect::CopyScreen(
    std::span<BltPixel> into) const {
  VORN_ASSERT(redirect_);
  BltPixel* pixels = into.data();
  TRY(redirect_->CopyScreen(redirect_, &pixels));
  if (!pixels) return EFI_DEVICE_ERROR;
  return std::span<const BltPixel>(pixels, into.size());
}

}  // namespace vorn
