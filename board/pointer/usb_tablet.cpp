#include "board/pointer/usb_tablet.h"

#include "platform/base/byte_reader.h"
#include "platform/uefi/protocol.h"

namespace vorn::board {
namespace {

// The machine's keyboard and mouse have the same ids, but they are boot devices.
constexpr uint16_t kVendor = 0x0627;
constexpr uint16_t kProduct = 0x0001;

bool IsTablet(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  EFI_USB_INTERFACE_DESCRIPTOR interface{};
  return !IsError(usb.UsbGetDeviceDescriptor(&usb, &device)) &&
         !IsError(usb.UsbGetInterfaceDescriptor(&usb, &interface)) && device.IdVendor == kVendor &&
         device.IdProduct == kProduct && interface.InterfaceClass == USB_CLASS_HID &&
         interface.InterfaceSubClass != USB_SUBCLASS_BOOT;
}

}  // namespace

EFI_STATUS UsbTablet::Open() {
  Close();
  for (const EFI_HANDLE device : uefi::HandlesWith<EFI_USB_IO_PROTOCOL>()) {
    if (!IsError(Listen(device))) return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS UsbTablet::Listen(EFI_HANDLE device) {
  EFI_USB_IO_PROTOCOL* const usb = TRY(uefi::RequireOn<EFI_USB_IO_PROTOCOL>(device));
  if (!IsTablet(*usb)) return EFI_UNSUPPORTED;
  EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
  TRY(usb->UsbGetEndpointDescriptor(usb, 0, &endpoint));
  TRY(usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, endpoint.Interval,
                                     endpoint.MaxPacketSize, Receive, this));
  device_ = device;
  endpoint_ = endpoint.EndpointAddress;
  return EFI_SUCCESS;
}

void UsbTablet::Close() {
  if (!device_) return;
  // Looked up again, for it may have been pulled out and its handle used for another device.
  auto* const usb = uefi::ProtocolOn<EFI_USB_IO_PROTOCOL>(std::exchange(device_, nullptr));
  if (!usb || !IsTablet(*usb)) return;
  // A device that is gone has no transfer left to cancel.
  IgnoreError(usb->UsbAsyncInterruptTransfer(usb, endpoint_, false, 0, 0, nullptr, nullptr));
}

EFI_STATUS UsbTablet::Receive(void* data, size_t size, void* tablet, uint32_t status) {
  if (status != EFI_USB_NOERROR || !data) return EFI_DEVICE_ERROR;
  ByteReader in(ByteSpan(static_cast<const uint8_t*>(data), size));
  static_cast<UsbTablet*>(tablet)->receiver_(TRY(in.Read<TabletReport>()));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
