// QEMU's USB tablet.
#pragma once

#include <functional>

#include "platform/base/result.h"
#include "platform/base/scope.h"
#include "platform/uefi/abi/usb.h"

namespace vorn::board {

struct [[gnu::packed]] TabletReport {
  static constexpr int32_t kSide = 0x8000;
  static constexpr uint8_t kLeft = 1;
  static constexpr uint8_t kRight = 2;
  static constexpr uint8_t kMiddle = 4;

  uint8_t buttons;
  uint16_t x;  // Below kSide, like y.
  uint16_t y;
  int8_t wheel;  // Notches up since the last report.
};
static_assert(sizeof(TabletReport) == 6);

class UsbTablet : Pinned {
 public:
  // It is called from a notify function, at up to TPL_NOTIFY.
  using Receiver = std::function<void(const TabletReport&)>;

  explicit UsbTablet(Receiver receiver) : receiver_(std::move(receiver)) {}
  ~UsbTablet() { Close(); }

  // Listens to the first one that is plugged in.
  EFI_STATUS Open();
  void Close();

 private:
  EFI_STATUS Listen(EFI_HANDLE device);
  static EFI_STATUS Receive(void* data, size_t size, void* tablet, uint32_t status);

  Receiver receiver_;
  EFI_HANDLE device_ = nullptr;
  uint8_t endpoint_ = 0;
};

}  // namespace vorn::board
