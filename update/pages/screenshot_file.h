// A picture of the screen as a 32-bit BMP file, named by the clock.
#pragma once

#include <string>

#include "graphics/bitmap.h"
#include "platform/base/bytes.h"
#include "platform/uefi/abi/types.h"
#include "platform/uefi/file.h"

namespace vorn::update {

inline constexpr size_t kBmpHeaderSize = 54;

// The whole file: the header, then the rows bottom-up, blue, green, red and a spare byte each.
Bytes EncodeScreenshotBmp(const graphics::Bitmap& screen);

// The file written whole; EFI_UNSUPPORTED when the volume took less than all of it.
EFI_STATUS WriteScreenshotBmp(uefi::File& file, const graphics::Bitmap& screen);

// "fs1:\261229034205.BMP": the volume, then year, month, day, hour, minute and second.
std::u16string ScreenshotFileName(std::u16string_view volume, const EFI_TIME& time);

}  // namespace vorn::update
