// Offered by a driver that has a screen of its own to show, such as an on-screen keyboard, while
// the graphical setup runs. Setup shows that screen in a floating window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/result.h"
#include "platform/uefi/abi/console.h"
#include "platform/uefi/abi/types.h"

struct VendorPointerProtocol;

enum class RedirectInputMode : uint32_t { kNone = 0, kDigits = 1, kText = 3 };

struct ConsoleRedirectProtocol {
  static constexpr EFI_GUID kGuid = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;
  using Self = ConsoleRedirectProtocol;

  EFI_STATUS (*Start)(Self* self);
  void* reserved1[2];
  EFI_STATUS (*Show)(Self* self);
  EFI_STATUS (*Stop)(Self* self);
  void* reserved2[2];
  EFI_STATUS (*SetInputMode)(Self* self, RedirectInputMode mode);
  EFI_STATUS (*GetSize)(Self* self, uint32_t* width, uint32_t* height);
  // Both speak of the picture's top-left corner on the screen. `reserved` is 0.
  EFI_STATUS (*Move)(Self* self, uint32_t reserved, uint32_t y, uint32_t x);
  EFI_STATUS (*GetPosition)(Self* self, uint32_t reserved, uint32_t* y, uint32_t* x);
  EFI_STATUS (*SetPointer)(Self* self, VendorPointerProtocol* pointer);
  BOOLEAN active;
  EFI_STATUS (*Release)(Self* self);
  EFI_STATUS (*SetGraphics)(Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, BOOLEAN enable);
  void* reserved3;
  // Fills the buffer with width x height pixels, or puts another buffer in its place.
  EFI_STATUS (*CopyScreen)(Self* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels);
};
static_assert(offsetof(ConsoleRedirectProtocol, GetSize) == 0x40);
static_assert(offsetof(ConsoleRedirectProtocol, active) == 0x60);
static_assert(sizeof(ConsoleRedirectProtocol) == 0x88);

namespace vorn {

// The top-left corner of the driver's picture on the screen, and the picture's size.
struct RedirectPlace {
  uint32_t x = 0;
  uint32_t y = 0;
};

struct RedirectSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// A thin wrapper over the driver. It holds an interface that the driver owns, and may hold none;
// the caller checks before use.
class ConsoleRedirect {
 public:
  using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  ConsoleRedirect() = default;
  explicit ConsoleRedirect(ConsoleRedirectProtocol* redirect) : redirect_(redirect) {}

  explicit operator bool() const { return redirect_ != nullptr; }
  // For a caller that hands the driver on to another.
  ConsoleRedirectProtocol* get() const { return redirect_; }
  // Whether the driver's screen is up.
  bool IsActive() const;

  EFI_STATUS Start() const;
  EFI_STATUS Show() const;
  EFI_STATUS Stop() const;
  EFI_STATUS Release() const;
  EFI_STATUS SetInputMode(RedirectInputMode mode) const;
  // Lends the driver a pointer and a screen to draw on; null takes them back.
  EFI_STATUS SetPointer(VendorPointerProtocol* pointer) const;
  EFI_STATUS SetGraphics(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool enable) const;

  Result<RedirectPlace> Place() const;
  Result<RedirectSize> Size() const;
  EFI_STATUS Move(RedirectPlace place) const;

  // The driver's picture, `into.size()` pixels: in `into`, or in a buffer of the driver's own in
  // its place. EFI_DEVICE_ERROR when it gives neither.
  Result<std::span<const BltPixel>> CopyScreen(std::span<BltPixel> into) const;

 private:
  ConsoleRedirectProtocol* redirect_ = nullptr;
};

}  // namespace vorn
