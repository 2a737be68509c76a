// Puts pictures and lines of text on the graphics POST screen.
#pragma once

#include <string_view>

#include "platform/protocols/post_flow.h"
#include "post/core/graphics_screen.h"

namespace vorn::post {

struct ImagePosition {
  ImagePlacement placement = ImagePlacement::kCustom;
  int64_t x = 0;
  int64_t y = 0;
};

// Gives the part of the screen that the image covers; nothing when none of it is on the screen.
std::optional<ScreenRect> DrawImageAtPosition(const graphics::BltImage& image,
                                              ImagePosition position);

enum class LogoFit {
  kAsItIs,      // A picture that is larger than the screen is left out.
  kAdjustMode,  // The same, after trying a mode that it fits into.
  kScale,       // To two fifths of the screen.
};

// For a BMP or JPEG file.
Result<std::optional<ScreenRect>> DrawLogoImage(ByteSpan file, ImagePosition position, LogoFit fit);

// An operating system that keeps the logo up expects the mode that it was drawn in.
void RememberLogoScreenMode();
void ReturnToLogoScreenMode();

// One line in the firmware's font.
Result<graphics::BltImage> RenderStringImage(const std::u16string& text, BltPixel foreground,
                                             BltPixel background);

// EFI_UNSUPPORTED unless the logo screen is showing.
EFI_STATUS DisplayQuietBootMessage(std::u16string_view text, ImagePosition position,
                                   BltPixel foreground, BltPixel background);

}  // namespace vorn::post
