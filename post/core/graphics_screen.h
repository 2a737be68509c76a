// The graphics output as the POST uses it. Without one, all of this does nothing.
#pragma once

#include <optional>

#include "graphics/blt_image.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/password_variable.h"
#include "platform/uefi/graphics_output.h"

namespace vorn::post {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

struct ScreenSize {
  int64_t width = 0;
  int64_t height = 0;

  bool operator==(const ScreenSize&) const = default;
};

struct ScreenRect {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;

  bool operator==(const ScreenRect&) const = default;
};

struct ScreenState {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = nullptr;
  EFI_CONSOLE_CONTROL_PROTOCOL* console_control = nullptr;
  uint8_t quiet_boot_flag = 0;  // Not 0 while the logo is to be shown.
  // The resolution that the text console placed its grid for, once setup has changed the mode
  // behind its back: the console centres the grid only when it sets a mode itself.
  std::optional<ScreenSize> text_grid_for;
};

ScreenState& Screen();

inline uefi::PixelArea ToPixelArea(const ScreenRect& area) {
  return {static_cast<size_t>(area.x), static_cast<size_t>(area.y), static_cast<size_t>(area.width),
          static_cast<size_t>(area.height)};
}

inline uefi::PixelImage ImageOf(const graphics::BltImage& image) {
  return {image.pixels(), image.width()};
}

// What the user has chosen in setup.
QuietBoot StoredQuietBoot();

// Looks for it afresh. There is none unless a real device offers one.
EFI_GRAPHICS_OUTPUT_PROTOCOL* LocateGraphicsOutput();

ScreenSize GetScreenResolution();

struct GraphicsMode {
  uint32_t number;
  ScreenSize size;
};
std::vector<GraphicsMode> ListGraphicsModes(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics);

// Setup's own changes of mode, which the text console does not follow: its grid stays where it
// was placed until PlaceTextGrid lays it out again.
void SetGraphicsModeUnderConsole(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, uint32_t mode);
// Of two modes that are as close, the later one.
void SetClosestGraphicsMode(ScreenSize size);

// Switches to the panel's own resolution if the user wants that, or to 1024x768 if the panel does
// not tell it. Clears the screen.
void SetNativeGraphicsMode();

void ClearGraphicsScreen();
// Only on the logo screen.
void FillScreenRect(ScreenRect area, BltPixel color);

Result<graphics::BltImage> CaptureScreenRect(ScreenRect area);
Result<graphics::BltImage> CaptureScreen();
// Puts a whole screen back, in the mode that it was taken in.
void PutScreenBack(const graphics::BltImage& screen);

bool IsConsoleInGraphicsMode();
void SetConsoleMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode);

}  // namespace vorn::post
