/*
 * Implements the graphics output protocol over an array of 32-bit pixels. Connect has to run
 * first, as it fills in the protocol's function pointers and sets the modes before installing it.
 * Switch keeps mode_, info_ and pixels_ in step, and Transfer relies on that for its bounds and
 * its indexing.
 */
#include "tests/firmware/display.h"

#include <algorithm>
#include <bit>

#include "platform/uefi/method.h"
#include "tests/firmware/firmware.h"

namespace vorn::test {
namespace {

// A scan line is as long as the mode is wide, so a pixel lies at y * width + x with no padding.
EFI_GRAPHICS_OUTPUT_MODE_INFORMATION InfoOf(Display::Resolution mode) {
  return {.HorizontalResolution = mode.width,
          .VerticalResolution = mode.height,
          .PixelFormat = PixelBlueGreenRedReserved8BitPerColor,
          .PixelsPerScanLine = mode.width};
}

}  // namespace

void Display::Connect() {
  QueryMode = uefi::Method<&Display::Query>;
  SetMode = uefi::Method<&Display::Switch>;
  Blt = uefi::Method<&Display::Transfer>;
  // Points into this object, which must therefore stay where it is once connected.
  Mode = &mode_;
  SetModes({{1024, 768}, {800, 600}, {640, 480}});

  Firmware& firmware = Firmware::Current();
  handle_ = firmware.handles().AddDevicePath(
      uefi::DevicePath().With(DevicePathKind::kHardwareVendor, AsBytes(kGuid)));
  firmware.Install<EFI_GRAPHICS_OUTPUT_PROTOCOL>(*this, handle_);
}

void Display::SetModes(std::vector<Resolution> modes) {
  modes_ = std::move(modes);
  mode_ = {
      .MaxMode = static_cast<uint32_t>(modes_.size()), .Info = &info_, .SizeOfInfo = sizeof(info_)};
  // With an empty list the switch is refused, and info_ and pixels_ keep their old contents.
  IgnoreError(Switch(0));
}

EFI_STATUS Display::Query(uint32_t mode, size_t* size,
                          EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  // The caller gets a pool copy of its own, not a pointer to info_.
  if (mode >= modes_.size()) return EFI_INVALID_PARAMETER;
  *size = sizeof(**info);
  *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(
      Firmware::Current().pool().Copy(AsBytes(InfoOf(modes_[mode]))));
  return EFI_SUCCESS;
}

EFI_STATUS Display::Switch(uint32_t mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  mode_.Mode = mode;
  // Set before the pixels are sized, because width() and height() read it. Switching clears the
  // screen, even to the same mode.
  info_ = InfoOf(modes_[mode]);
  pixels_.assign(size_t{width()} * height(), 0);
  return EFI_SUCCESS;
}

// Subtracts instead of adding, so a huge width cannot wrap round. At 1024 across, x 1000 holds a
// width of 24 but not 25.
bool Display::Holds(const Area& area) const {
  return area.x < width() && area.width <= width() - area.x && area.y < height() &&
         area.height <= height() - area.y;
}

EFI_STATUS Display::Transfer(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                             EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t from_x,
                             size_t from_y, size_t to_x, size_t to_y, size_t columns, size_t rows,
                             size_t delta) {
  const bool from_screen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool to_screen = operation != EfiBltVideoToBltBuffer;
  // Only rectangles on the screen can be checked, since the buffer comes without its size.
  if (columns == 0 || rows == 0 || (from_screen && !Holds({from_x, from_y, columns, rows})) ||
      (to_screen && !Holds({to_x, to_y, columns, rows}))) {
    return EFI_INVALID_PARAMETER;
  }
  // Noted after the checks, so a refused transfer leaves no entry.
  if (to_screen) drawn.push_back({to_x, to_y, columns, rows});

  // Delta is the buffer's row length in bytes: 4096 makes 1024 pixels, and 0 means that rows are
  // packed.
  const size_t stride = delta != 0 ? delta / sizeof(*buffer) : columns;
  const auto pixel = [&](bool on_screen, size_t x, size_t y) -> void* {
    if (on_screen) return &pixels_[y * width() + x];
    return &buffer[y * stride + x];
  };
  for (size_t step = 0; step < rows; ++step) {
    // Moving three rows down by one copies rows 2, 1, 0, so each is read before it is overwritten.
    // Overlap within a row is left to memmove.
    const size_t row = to_y > from_y ? rows - 1 - step : step;  // The areas may overlap.
    void* to = pixel(to_screen, to_x, to_y + row);
    if (operation == EfiBltVideoFill) {
      // A fill reads just the buffer's first pixel.
      std::fill_n(static_cast<uint32_t*>(to), columns, std::bit_cast<uint32_t>(*buffer));
    } else {
      std::memmove(to, pixel(from_screen, from_x, from_y + row), columns * sizeof(*buffer));
    }
  }
  return EFI_SUCCESS;
}

}  // namespace vorn::test
