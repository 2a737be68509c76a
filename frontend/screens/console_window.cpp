#include "frontend/screens/console_window.h"

#include <cstring>

#include "frontend/menu/menu_node.h"
#include "frontend/menu/ports.h"
#include "frontend/menu/session.h"
#include "platform/base/port.h"
#include "platform/protocols/console_redirect.h"
#include "platform/protocols/vendor_pointer.h"
#include "platform/uefi/protocol.h"
#include "post/core/graphics_screen.h"
#include "toolkit/controls/floating_window.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/render_manager.h"
#include "toolkit/ports.h"

namespace vorn::frontend {
namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

struct Geometry {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;

  size_t Pixels() const { return static_cast<size_t>(width * height); }
};

EFI_STATUS ReadRedirectPointerPosition(VendorPointerProtocol* self, int32_t* x, int32_t* y,
                                       int32_t* z);
EFI_STATUS ReadRedirectPointerButtons(VendorPointerProtocol* self, PointerButtonCode* code);

// Connected from the first use to the end of the setup run, when the driver is stopped and
// given its interfaces back.
class RedirectConnection {
 public:
  void Disconnect() {
    // Best effort: a driver that refuses to stop is let go all the same.
    IgnoreError(protocol.Stop());
    IgnoreError(protocol.Release());                    // As above.
    IgnoreError(protocol.SetGraphics(nullptr, false));  // As above.
    IgnoreError(protocol.SetPointer(nullptr));          // As above.
    protocol = {};
  }

  ConsoleRedirect protocol;
  EFI_GRAPHICS_OUTPUT_PROTOCOL redirect_graphics_interface{};
  VendorPointerProtocol redirect_pointer_interface{};
  VendorPointer real_pointer;
  toolkit::Weak<toolkit::CFloatingWindow> redirect_window;
  std::vector<BltPixel> image;  // The window's picture, as large as the driver's screen.
  bool redirect_shown = false;
  bool redirect_shown_for_input = false;
  // Put away while a pop-up tree is shown, to come back with the next tree that is none.
  bool redirect_suspended = false;
};

RedirectConnection& Redirect() { return Session<RedirectConnection>(); }

Geometry QueryGeometry(const ConsoleRedirect& protocol) {
  const Result<RedirectPlace> place = protocol.Place();
  if (!place) return {};
  const Result<RedirectSize> size = protocol.Size();
  if (!size) return {};
  return {place->x, place->y, size->width, size->height};
}

bool Inside(const Geometry& screen, int64_t x, int64_t y) {
  return screen.x < x && x < screen.x + screen.width && screen.y < y &&
         y < screen.y + screen.height;
}

// Whether a rectangle in screen pixels lies within the driver's screen. No pixel beyond the
// window's picture is read or written.
bool Within(const Geometry& screen, size_t x, size_t y, size_t width, size_t height) {
  const auto left = static_cast<int64_t>(x) - screen.x;
  const auto top = static_cast<int64_t>(y) - screen.y;
  return left >= 0 && top >= 0 && width <= static_cast<size_t>(screen.width) &&
         height <= static_cast<size_t>(screen.height) &&
         left + static_cast<int64_t>(width) <= screen.width &&
         top + static_cast<int64_t>(height) <= screen.height;
}

void Connect(RedirectConnection& redirect, const ConsoleRedirect& protocol) {
  redirect.protocol = protocol;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = post::LocateGraphicsOutput();
  redirect.redirect_graphics_interface = {};
  if (real) {
    redirect.redirect_graphics_interface.QueryMode = real->QueryMode;
    redirect.redirect_graphics_interface.SetMode = real->SetMode;
    redirect.redirect_graphics_interface.Mode = real->Mode;
  }
  redirect.redirect_graphics_interface.Blt = RedirectBlt;
  redirect.real_pointer = VendorPointer::Find();
  if (redirect.real_pointer) redirect.redirect_pointer_interface = *redirect.real_pointer.get();
  redirect.redirect_pointer_interface.GetPosition = ReadRedirectPointerPosition;
  redirect.redirect_pointer_interface.GetButtons = ReadRedirectPointerButtons;
  // A driver that refuses a part of the connection draws without it.
  IgnoreError(protocol.SetPointer(&redirect.redirect_pointer_interface));
  IgnoreError(protocol.SetGraphics(&redirect.redirect_graphics_interface, true));  // As above.
  IgnoreError(protocol.Start());                                                   // As above.
}

EFI_STATUS ShowImage(RedirectConnection& redirect) {
  return redirect.redirect_window->RefreshFromRedirect(AsBytes(redirect.image));
}

EFI_STATUS WriteRedirectPixels(RedirectConnection& redirect, const BltPixel* buffer, size_t x,
                               size_t y, size_t width, size_t height) {
  const Geometry screen = QueryGeometry(redirect.protocol);
  if (!Within(screen, x, y, width, height)) return EFI_INVALID_PARAMETER;
  if (width == static_cast<size_t>(screen.width) && height == static_cast<size_t>(screen.height)) {
    redirect.image.assign(buffer, buffer + screen.Pixels());
    return ShowImage(redirect);
  }
  if (redirect.image.size() != screen.Pixels()) redirect.image.assign(screen.Pixels(), BltPixel{});
  const auto left = static_cast<size_t>(static_cast<int64_t>(x) - screen.x);
  const auto top = static_cast<size_t>(static_cast<int64_t>(y) - screen.y);
  const auto stride = static_cast<size_t>(screen.width);
  for (size_t row = 0; row < height; ++row) {
    std::memcpy(&redirect.image[(top + row) * stride + left], buffer + row * width,
                width * sizeof(BltPixel));
  }
  return ShowImage(redirect);
}

EFI_STATUS ReadRedirectPixels(RedirectConnection& redirect, BltPixel* buffer, size_t x, size_t y,
                              size_t width, size_t height) {
  const Geometry screen = QueryGeometry(redirect.protocol);
  if (!Within(screen, x, y, width, height)) return EFI_INVALID_PARAMETER;
  if (redirect.image.size() != screen.Pixels()) redirect.image.assign(screen.Pixels(), BltPixel{});
  const auto left = static_cast<size_t>(static_cast<int64_t>(x) - screen.x);
  const auto top = static_cast<size_t>(static_cast<int64_t>(y) - screen.y);
  const auto stride = static_cast<size_t>(screen.width);
  for (size_t row = 0; row < height; ++row) {
    std::memcpy(buffer + row * width, &redirect.image[(top + row) * stride + left],
                width * sizeof(BltPixel));
  }
  return EFI_SUCCESS;
}

// The driver's view of the pointer: only over its picture, and only while it is active.
bool PointerIsTheDrivers(RedirectConnection& redirect, PointerPosition& position,
                         EFI_STATUS& status) {
  if (!redirect.protocol) {
    status = EFI_SUCCESS;
    return false;
  }
  if (!redirect.protocol.IsActive() || !redirect.real_pointer) {
    status = EFI_INVALID_PARAMETER;
    return false;
  }
  // A pointer that cannot say where it is stays where it was.
  position = redirect.real_pointer.Position().ValueOr(position);
  const bool inside = Inside(QueryGeometry(redirect.protocol), position.x, position.y);
  status = inside ? EFI_SUCCESS : EFI_NOT_READY;
  return inside;
}

EFI_STATUS ReadRedirectPointerPosition(VendorPointerProtocol*, int32_t* x, int32_t* y, int32_t* z) {
  PointerPosition position;
  EFI_STATUS status = EFI_SUCCESS;
  RedirectConnection& redirect = Redirect();
  const bool inside = PointerIsTheDrivers(redirect, position, status);
  if (!redirect.protocol || status == EFI_INVALID_PARAMETER) return status;
  if (!inside) position = {};
  if (x) *x = position.x;
  if (y) *y = position.y;
  if (z) *z = position.z;
  return status;
}

EFI_STATUS ReadRedirectPointerButtons(VendorPointerProtocol*, PointerButtonCode* code) {
  PointerPosition position;
  EFI_STATUS status = EFI_SUCCESS;
  RedirectConnection& redirect = Redirect();
  const bool inside = PointerIsTheDrivers(redirect, position, status);
  if (!redirect.protocol || status == EFI_INVALID_PARAMETER) return status;
  PointerButtonCode button = PointerButtonCode::kNone;
  // A pointer that cannot read its buttons reports none pressed.
  if (inside) button = redirect.real_pointer.Button().ValueOr(PointerButtonCode::kNone);
  if (code) *code = button;
  return status;
}

// The text fields bring the window up, and take it away when they are done with it.
class ConsoleWindowInput final : public toolkit::TextInputPort {
 public:
  explicit ConsoleWindowInput(std::unique_ptr<toolkit::TextInputPort> next)
      : next_(std::move(next)) {}

  void ShowInvalidRange(toolkit::ControlOwner* owner) override { next_->ShowInvalidRange(owner); }
  bool WantsWholePassword(toolkit::ControlOwner* owner) override {
    return next_->WantsWholePassword(owner);
  }

  void ShowRedirectWindowForInput(RedirectInputMode mode) override {
    if (IsError(OpenRedirectWindow())) return;
    RedirectConnection& redirect = Redirect();
    if (mode != RedirectInputMode::kNone) {
      // A driver that keeps its input mode is still shown.
      IgnoreError(redirect.protocol.SetInputMode(mode));
    }
    ShowRedirectWindow();
    if (redirect.redirect_window) redirect.redirect_window->view().BringToFront();
    redirect.redirect_shown_for_input = true;
  }
  void HideRedirectWindow() override { frontend::HideRedirectWindow(); }
  bool IsRedirectWindowPressed() override {
    const RedirectConnection& redirect = Redirect();
    return redirect.redirect_window && redirect.redirect_window->IsPressed();
  }

 private:
  std::unique_ptr<toolkit::TextInputPort> next_;
};

// A pop-up makes the window go away, and the next tree that is not a pop-up brings it back; any
// other tree leaves it above itself.
class ConsoleWindowOverTrees final : public ConsoleWindowPort {
 public:
  void TreeShown(const MenuNode& root) override {
    RedirectConnection& redirect = Redirect();
    if (redirect.redirect_suspended) {
      if (root.is_popup) return;
      redirect.redirect_suspended = false;
      IgnoreError(ToggleRedirectWindow());  // The window stays as it is when it cannot be toggled.
      return;
    }
    if (!redirect.protocol || !redirect.protocol.IsActive() || !redirect.redirect_window) return;
    if (!root.is_popup) return redirect.redirect_window->view().BringToFront();
    IgnoreError(ToggleRedirectWindow());  // The window stays as it is when it cannot be toggled.
    redirect.redirect_suspended = true;
  }
};

}  // namespace

EFI_STATUS OpenRedirectWindow() {
  RedirectConnection& redirect = Redirect();
  if (!redirect.protocol) {
    const ConsoleRedirect protocol(uefi::Locate<ConsoleRedirectProtocol>());
    if (!protocol) return EFI_NOT_FOUND;
    Connect(redirect, protocol);
  }
  if (redirect.redirect_window) return EFI_SUCCESS;
  toolkit::CDesktop& desktop = toolkit::CDesktop::GetInstance();
  if (!desktop.IsOpen()) {
    redirect.Disconnect();
    return EFI_NOT_FOUND;
  }
  auto& window =
      toolkit::Create<toolkit::CFloatingWindow>(desktop.GetView(), redirect.protocol.get());
  window.view().SetVisible(false);
  redirect.redirect_window = &window;
  // The cursor stays above the window.
  if (toolkit::CView* cursor = toolkit::CRenderManager::GetInstance().GetCursorView())
    cursor->BringToFront();
  return EFI_SUCCESS;
}

EFI_STATUS ToggleRedirectWindow() {
  TRY(OpenRedirectWindow());
  RedirectConnection& redirect = Redirect();
  if (redirect.protocol.IsActive()) {
    StopRedirectWindow();
  } else {
    ShowRedirectWindow();
    redirect.redirect_window->view().BringToFront();
    redirect.redirect_shown = true;
  }
  return EFI_SUCCESS;
}

void StopRedirectWindow() {
  RedirectConnection& redirect = Redirect();
  if (!redirect.protocol || !redirect.protocol.IsActive()) return;
  // A driver that refuses to stop has its window hidden all the same.
  IgnoreError(redirect.protocol.Stop());
  if (redirect.redirect_window) {
    redirect.redirect_window->view().SendToBack();
    redirect.redirect_window->view().SetVisible(false);
  }
  redirect.redirect_shown = false;
}

void ShowRedirectWindow() {
  RedirectConnection& redirect = Redirect();
  if (!redirect.protocol || !redirect.redirect_window) return;
  // The window is shown with what the driver drew last.
  IgnoreError(redirect.protocol.Show());
  redirect.redirect_window->view().SetVisible(true);
  // The window keeps the picture it last had.
  IgnoreError(redirect.redirect_window->RefreshFromRedirect());
}

void HideRedirectWindow() {
  RedirectConnection& redirect = Redirect();
  if (std::exchange(redirect.redirect_shown_for_input, false) && redirect.protocol) {
    // A driver that refuses to stop has its window hidden all the same.
    IgnoreError(redirect.protocol.Stop());
    if (redirect.redirect_window) {
      redirect.redirect_window->view().SendToBack();
      redirect.redirect_window->view().SetVisible(false);
    }
  }
  if (redirect.protocol) {
    // A driver that keeps its input mode gets no keys from us either way.
    IgnoreError(redirect.protocol.SetInputMode(RedirectInputMode::kNone));
  }
}

bool IsPointInRedirectWindow(int32_t x, int32_t y) {
  RedirectConnection& redirect = Redirect();
  if (!redirect.protocol) return false;
  const bool dragged = redirect.redirect_window && redirect.redirect_window->IsPressed();
  const bool inside =
      redirect.protocol.IsActive() && !dragged && Inside(QueryGeometry(redirect.protocol), x, y);
  // A driver that refuses the pointer reads none.
  IgnoreError(
      redirect.protocol.SetPointer(inside ? &redirect.redirect_pointer_interface : nullptr));
  return inside;
}

EFI_STATUS RedirectBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, BltPixel* buffer,
                       EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                       size_t source_y, size_t destination_x, size_t destination_y, size_t width,
                       size_t height, size_t /*delta*/) {
  RedirectConnection& redirect = Redirect();
  if (!redirect.protocol || !redirect.redirect_window) return EFI_NOT_FOUND;
  switch (operation) {
    case EfiBltVideoToBltBuffer:
      if (!buffer) return EFI_INVALID_PARAMETER;
      return ReadRedirectPixels(redirect, buffer, source_x, source_y, width, height);
    case EfiBltBufferToVideo:
      if (!buffer) {
        redirect.redirect_window->view().SetVisible(false);
        return EFI_SUCCESS;
      }
      if (!redirect.redirect_window->view().IsVisible())
        redirect.redirect_window->view().SetVisible(true);
      return WriteRedirectPixels(redirect, buffer, destination_x, destination_y, width, height);
    default: return EFI_SUCCESS;
  }
}

void ReleaseRedirectWindow() {
  RedirectConnection& redirect = Redirect();
  if (redirect.redirect_window) redirect.redirect_window->view().Remove();
  if (redirect.protocol) redirect.Disconnect();
  redirect = {};
}

std::unique_ptr<toolkit::TextInputPort> MakeConsoleWindowInput(
    std::unique_ptr<toolkit::TextInputPort> fields) {
  return std::make_unique<ConsoleWindowInput>(std::move(fields));
}

std::unique_ptr<ConsoleWindowPort> MakeConsoleWindow() {
  return std::make_unique<ConsoleWindowOverTrees>();
}

}  // namespace vorn::frontend
