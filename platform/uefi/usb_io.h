// A thin wrapper over a USB device's descriptors, as its bus driver hands them out.
#pragma once

#include <span>
#include <string>

#include "platform/base/result.h"
#include "platform/uefi/abi/usb.h"

namespace vorn::uefi {

class UsbIo {
 public:
  UsbIo() = default;
  explicit UsbIo(EFI_USB_IO_PROTOCOL* usb) : usb_(usb) {}

  explicit operator bool() const { return usb_ != nullptr; }

  Result<EFI_USB_DEVICE_DESCRIPTOR> DeviceDescriptor() const;
  Result<EFI_USB_INTERFACE_DESCRIPTOR> InterfaceDescriptor() const;
  // The language ids that its strings come in. The table stays the bus driver's.
  Result<std::span<const uint16_t>> Languages() const;
  Result<std::u16string> String(uint16_t language, uint8_t index) const;

 private:
  EFI_USB_IO_PROTOCOL* usb_ = nullptr;
};

}  // namespace vorn::uefi
