#include "platform/uefi/usb_io.h"

#include "platform/base/text.h"
#include "platform/uefi/pool.h"

namespace vorn::uefi {

Result<EFI_USB_DEVICE_DESCRIPTOR> UsbIo::DeviceDescriptor() const {
  VORN_ASSERT(usb_);
  EFI_USB_DEVICE_DESCRIPTOR device{};
  TRY(usb_->UsbGetDeviceDescriptor(usb_, &device));
  return device;
}

Result<EFI_USB_INTERFACE_DESCRIPTOR> UsbIo::InterfaceDescriptor() const {
  VORN_ASSERT(usb_);
  EFI_USB_INTERFACE_DESCRIPTOR interface{};
  TRY(usb_->UsbGetInterfaceDescriptor(usb_, &interface));
  return interface;
}

Result<std::span<const uint16_t>> UsbIo::Languages() const {
  VORN_ASSERT(usb_);
  uint16_t* table = nullptr;
  uint16_t size = 0;  // In bytes.
  TRY(usb_->UsbGetSupportedLanguages(usb_, &table, &size));
  if (!table) return std::span<const uint16_t>();
  return std::span<const uint16_t>(table, size / sizeof(uint16_t));
}

Result<std::u16string> UsbIo::String(uint16_t language, uint8_t index) const {
  VORN_ASSERT(usb_);
  char16_t* text = nullptr;
  TRY(usb_->UsbGetStringDescriptor(usb_, language, index, &text));
  return std::u16string(TextOrEmpty(PoolPtr<char16_t>(text).get()));
}

}  // namespace vorn::uefi
