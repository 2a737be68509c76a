// The graphics output, with a frame buffer that the test can read.
#pragma once

#include <span>
#include <vector>

#include "platform/uefi/abi/console.h"

namespace vorn::test {

class Display : public EFI_GRAPHICS_OUTPUT_PROTOCOL {
 public:
  struct Resolution {
    uint32_t width;
    uint32_t height;
  };
  struct Area {
    size_t x, y, width, height;

    bool operator==(const Area&) const = default;
  };

  void Connect();

  // The first becomes the current one. At power-on: 1024x768, 800x600, 640x480.
  void SetModes(std::vector<Resolution> modes);

  EFI_HANDLE handle() const { return handle_; }
  uint32_t width() const { return info_.HorizontalResolution; }
  uint32_t height() const { return info_.VerticalResolution; }
  // As 0xRRGGBB.
  uint32_t Pixel(size_t x, size_t y) const { return pixels_.at(y * width() + x) & 0xFFFFFF; }
  // Row by row, with whatever top byte they were drawn with.
  std::span<const uint32_t> pixels() const { return pixels_; }

  std::vector<Area> drawn;  // Where each Blt to the screen went.

 private:
  EFI_STATUS Query(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS Switch(uint32_t mode);
  EFI_STATUS Transfer(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                      EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t from_x, size_t from_y,
                      size_t to_x, size_t to_y, size_t columns, size_t rows, size_t delta);
  bool Holds(const Area& area) const;

  EFI_HANDLE handle_ = nullptr;
  std::vector<Resolution> modes_;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  std::vector<uint32_t> pixels_;
};

}  // namespace vorn::test
