// One interface of a USB device.
#pragma once

#include "platform/uefi/abi/status.h"
#include "platform/uefi/abi/types.h"

struct [[gnu::packed]] EFI_USB_DEVICE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t BcdUSB;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
  uint8_t MaxPacketSize0;
  uint16_t IdVendor;
  uint16_t IdProduct;
  uint16_t BcdDevice;
  uint8_t StrManufacturer;
  uint8_t StrProduct;
  uint8_t StrSerialNumber;
  uint8_t NumConfigurations;
};
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct [[gnu::packed]] EFI_USB_INTERFACE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t InterfaceNumber;
  uint8_t AlternateSetting;
  uint8_t NumEndpoints;
  uint8_t InterfaceClass;
  uint8_t InterfaceSubClass;
  uint8_t InterfaceProtocol;
  uint8_t Interface;
};
static_assert(sizeof(EFI_USB_INTERFACE_DESCRIPTOR) == 9);

struct [[gnu::packed]] EFI_USB_ENDPOINT_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t EndpointAddress;
  uint8_t Attributes;
  uint16_t MaxPacketSize;
  uint8_t Interval;
};
static_assert(sizeof(EFI_USB_ENDPOINT_DESCRIPTOR) == 7);

inline constexpr uint8_t USB_CLASS_HID = 3;
inline constexpr uint8_t USB_SUBCLASS_BOOT = 1;
inline constexpr uint32_t EFI_USB_NOERROR = 0;

struct EFI_USB_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75"_guid;
  using Self = EFI_USB_IO_PROTOCOL;
  using AsyncCallback = EFI_STATUS (*)(void* Data, size_t DataLength, void* Context,
                                       uint32_t Status);

  void* UsbControlTransfer;
  void* UsbBulkTransfer;
  EFI_STATUS (*UsbAsyncInterruptTransfer)(Self* This, uint8_t DeviceEndpoint, BOOLEAN IsNewTransfer,
                                          size_t PollingInterval, size_t DataLength,
                                          AsyncCallback InterruptCallBack, void* Context);
  void* UsbSyncInterruptTransfer;
  void* UsbIsochronousTransfer;
  void* UsbAsyncIsochronousTransfer;
  EFI_STATUS (*UsbGetDeviceDescriptor)(Self* This, EFI_USB_DEVICE_DESCRIPTOR* DeviceDescriptor);
  void* UsbGetConfigDescriptor;
  EFI_STATUS (*UsbGetInterfaceDescriptor)(Self* This,
                                          EFI_USB_INTERFACE_DESCRIPTOR* InterfaceDescriptor);
  EFI_STATUS (*UsbGetEndpointDescriptor)(Self* This, uint8_t EndpointIndex,
                                         EFI_USB_ENDPOINT_DESCRIPTOR* EndpointDescriptor);
  EFI_STATUS (*UsbGetStringDescriptor)(Self* This, uint16_t LangID, uint8_t StringID,
                                       char16_t** String);
  EFI_STATUS (*UsbGetSupportedLanguages)(Self* This, uint16_t** LangIDTable, uint16_t* TableSize);
  void* UsbPortReset;
};
