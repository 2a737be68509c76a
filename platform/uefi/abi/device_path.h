// Device path nodes and the protocol that prints them.
#pragma once

#include "platform/uefi/abi/types.h"

// Describes device paths, which are runs of nodes of varying length, each with this header in
// front of its data. A path is walked by joining Type and SubType into a DevicePathKind, reading
// the bytes after the header as the matching data struct, and stepping Length bytes on until kEnd.
// The structs are packed because a node can start at any address.
struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint8_t Type;
  uint8_t SubType;
  // Includes these 4 bytes: a PCI node has 4 + 2 = 6. A walk that accepted less than 4 could stop
  // advancing.
  uint16_t Length;
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

// A node's type in the high byte and its subtype in the low one.
enum class DevicePathKind : uint16_t {
  kPci = 0x0101,
  kMemoryMapped = 0x0103,
  kHardwareVendor = 0x0104,
  kController = 0x0105,
  kAcpi = 0x0201,
  kAtapi = 0x0301,
  kScsi = 0x0302,
  kFibreChannel = 0x0303,
  kIeee1394 = 0x0304,
  kUsb = 0x0305,
  kI2o = 0x0306,
  kInfiniBand = 0x0309,
  kMessagingVendor = 0x030A,
  kMacAddress = 0x030B,
  kIpv4 = 0x030C,
  kIpv6 = 0x030D,
  kUart = 0x030E,
  kUsbClass = 0x030F,
  kUsbWwid = 0x0310,
  kLogicalUnit = 0x0311,
  kSata = 0x0312,
  kIscsi = 0x0313,
  kNvme = 0x0317,
  kUri = 0x0318,
  kHardDrive = 0x0401,
  kCdRom = 0x0402,
  kMediaVendor = 0x0403,
  kFilePath = 0x0404,
  kFirmwareFile = 0x0406,
  kFirmwareVolume = 0x0407,
  kBbs = 0x0501,
  // Closes one instance of a path with several; more nodes follow it, unlike kEnd.
  kEndInstance = 0x7F01,
  kEnd = 0x7FFF,
};

inline constexpr uint8_t MESSAGING_DEVICE_PATH = 0x03;

// What follows the header in some kinds of node.

struct [[gnu::packed]] PciNodeData {
  uint8_t Function;
  uint8_t Device;
};

struct [[gnu::packed]] AcpiNodeData {
  uint32_t HID;
  uint32_t UID;
};

struct [[gnu::packed]] AtapiNodeData {
  uint8_t PrimarySecondary;
  uint8_t SlaveMaster;
  uint16_t Lun;
};

struct [[gnu::packed]] UsbClassNodeData {
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};

// The serial number follows, as UCS-2 without a terminator.
struct [[gnu::packed]] UsbWwidNodeData {
  uint16_t InterfaceNumber;
  uint16_t VendorId;
  uint16_t ProductId;
};

struct [[gnu::packed]] SataNodeData {
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};

struct [[gnu::packed]] HardDriveNodeData {
  uint32_t PartitionNumber;
  // Start and size are in logical blocks, not bytes.
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  // SignatureType tells how to read it: a GUID fills all 16 bytes, an MBR signature just the first
  // 4.
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HardDriveNodeData) == 38);

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8B843E20-8132-4852-90CC-551A4E4A7F1C"_guid;

  // The text comes from the pool and is the caller's to free; null when it could not be made.
  char16_t* (*ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL* DeviceNode,
                                       BOOLEAN DisplayOnly, BOOLEAN AllowShortcuts);
  char16_t* (*ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL* DevicePath,
                                       BOOLEAN DisplayOnly, BOOLEAN AllowShortcuts);
};
