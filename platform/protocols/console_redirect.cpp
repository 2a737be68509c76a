#include "platform/protocols/console_redirect.h"

#include "platform/uefi/protocol.h"

namespace vorn {
namespace {

// What the protocol's calls that speak of a place take in their first argument.
constexpr uint32_t kReserved = 0;

}  // namespace

ConsoleRedirect ConsoleRedirect::Locate() {
  return ConsoleRedirect(uefi::Locate<ConsoleRedirectProtocol>());
}

bool ConsoleRedirect::active() const {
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

Result<RedirectCorner> ConsoleRedirect::Position() const {
  VORN_ASSERT(redirect_);
  RedirectCorner corner;
  TRY(redirect_->GetPosition(redirect_, kReserved, &corner.y, &corner.x));
  return corner;
}

Result<RedirectSize> ConsoleRedirect::Size() const {
  VORN_ASSERT(redirect_);
  RedirectSize size;
  TRY(redirect_->GetSize(redirect_, &size.width, &size.height));
  return size;
}

EFI_STATUS ConsoleRedirect::Move(RedirectCorner corner) const {
  VORN_ASSERT(redirect_);
  return redirect_->Move(redirect_, kReserved, corner.y, corner.x);
}

EFI_STATUS ConsoleRedirect::SetPointer(VendorPointerProtocol* pointer) const {
  VORN_ASSERT(redirect_);
  return redirect_->SetPointer(redirect_, pointer);
}

EFI_STATUS ConsoleRedirect::SetGraphics(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool enable) const {
  VORN_ASSERT(redirect_);
  return redirect_->SetGraphics(redirect_, graphics, enable);
}

}  // namespace vorn
